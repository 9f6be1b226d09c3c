/*
 * Exercises CleanupRegistry through small clean-up functions that write ids into a vector, so the
 * vector's contents show which functions ran and in what order. The single-threaded tests cover
 * running, replacement, removal and owner binding, each with its own registries. The owner map
 * behind BindOwner and ForOwner is shared by the whole process, so those tests bind the addresses
 * of local variables as owners. The last test drives one shared registry from several threads and
 * runs its functions after the threads have joined.
 */
#include "firebase_app/async/cleanup_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace firebase {
namespace {

// Clean-up targets: each records its id in a shared log when its function runs.
struct Target {
  int id;
  std::vector<int>* ran;
  CleanupRegistry* registry;  // for functions that touch the registry while it runs
};

void RecordRun(void* object) {
  Target* target = static_cast<Target*>(object);
  target->ran->push_back(target->id);
}

void RecordRunTimesTen(void* object) {
  Target* target = static_cast<Target*>(object);
  target->ran->push_back(target->id * 10);
}

// Erases its own entry while the registry is running it. The registry has already copied the
// object pointer and erases by key afterwards, so the second erase finds nothing.
void RemoveSelfThenRecord(void* object) {
  Target* target = static_cast<Target*>(object);
  target->registry->RemoveObject(target);
  RecordRun(object);
}

TEST(CleanupRegistryTest, RunAllRunsEachFunctionOnceLowestObjectFirst) {
  std::vector<int> ran;
  CleanupRegistry registry;
  // Array elements have ascending addresses, so the expected order follows the index, whatever
  // order the objects are added in.
  Target targets[3] = {{1, &ran, &registry}, {2, &ran, &registry}, {3, &ran, &registry}};
  registry.AddObject(&targets[2], RecordRun);
  registry.AddObject(&targets[0], RemoveSelfThenRecord);  // must not deadlock
  registry.AddObject(&targets[1], RecordRun);
  registry.AddObject(&targets[1], RecordRunTimesTen);  // replaces the first entry
  registry.RunAll();
  EXPECT_EQ(ran, (std::vector<int>{1, 20, 3}));
}

TEST(CleanupRegistryTest, OnlyTheFirstRunRunsAnything) {
  std::vector<int> ran;
  // Declared outside the block so that they outlive the registry, whose destructor could otherwise
  // call a function on a dead target.
  Target early{1, &ran, nullptr};
  Target late{2, &ran, nullptr};
  Target removed{3, &ran, nullptr};
  {
    CleanupRegistry registry;
    registry.AddObject(&early, RecordRun);
    registry.AddObject(&removed, RecordRun);
    registry.RemoveObject(&removed);
    registry.RunAll();
    registry.AddObject(&late, RecordRun);
    registry.RunAll();
  }  // destruction after RunAll runs nothing either
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(CleanupRegistryTest, BindingMovesAnOwnerBetweenRegistries) {
  // Left uninitialised because the registry uses the address as a key and does not read the value.
  int owner;
  CleanupRegistry first;
  CleanupRegistry second;
  EXPECT_EQ(CleanupRegistry::ForOwner(&owner), nullptr);
  first.BindOwner(&owner);
  EXPECT_EQ(CleanupRegistry::ForOwner(&owner), &first);
  second.BindOwner(&owner);
  EXPECT_EQ(CleanupRegistry::ForOwner(&owner), &second);
  CleanupRegistry::UnbindOwner(&owner);
  EXPECT_EQ(CleanupRegistry::ForOwner(&owner), nullptr);
  CleanupRegistry::UnbindOwner(&owner);  // unbinding an unbound owner is harmless
}

TEST(CleanupRegistryTest, DestructionRunsTheFunctionsAndUnbindsOnlyItsOwners) {
  std::vector<int> ran;
  Target target{7, &ran, nullptr};
  int owners[2];
  int moved_owner;
  CleanupRegistry survivor;
  {
    CleanupRegistry registry;
    registry.AddObject(&target, RecordRun);
    registry.BindOwner(&owners[0]);
    registry.BindOwner(&owners[1]);
    registry.BindOwner(&moved_owner);
    // Takes the owner out of the inner registry's own list as well, so that registry's destructor
    // leaves this binding alone.
    survivor.BindOwner(&moved_owner);
  }
  EXPECT_EQ(ran, std::vector<int>{7});
  EXPECT_EQ(CleanupRegistry::ForOwner(&owners[0]), nullptr);
  EXPECT_EQ(CleanupRegistry::ForOwner(&owners[1]), nullptr);
  EXPECT_EQ(CleanupRegistry::ForOwner(&moved_owner), &survivor);
}

// Registries used from several threads at once, as apps on different threads do. Run under
// ThreadSanitizer this checks that every shared structure is locked.
TEST(CleanupRegistryTest, ConcurrentUseFromManyThreads) {
  constexpr int kThreads = 4;
  constexpr int kObjectsPerThread = 100;
  // Each thread fills its own slot of `targets`; the `ran` vectors are written by RunAll after the
  // joins, so neither needs a lock.
  std::vector<int> ran[kThreads];
  std::vector<std::unique_ptr<Target>> targets[kThreads];
  CleanupRegistry shared;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CleanupRegistry own;
      int owner;
      for (int i = 0; i < kObjectsPerThread; ++i) {
        targets[t].push_back(std::make_unique<Target>(Target{i, &ran[t], nullptr}));
        shared.AddObject(targets[t].back().get(), RecordRun);
        own.BindOwner(&owner);
        shared.BindOwner(&owner);
        // Holds despite the other threads, because each thread binds its own local `owner`.
        EXPECT_EQ(CleanupRegistry::ForOwner(&owner), &shared);
      }
      shared.RemoveObject(targets[t].front().get());
    });
  }
  for (std::thread& thread : threads) thread.join();
  shared.RunAll();
  // Each thread adds 100 objects and removes its first, which leaves 99 runs.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ran[t].size(), kObjectsPerThread - 1u);
}

}  // namespace
}  // namespace firebase
