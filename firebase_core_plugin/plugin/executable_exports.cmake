# How an executable carries the Firebase core plugin and exports its two functions for plugin
# libraries.
#
#   tavrolin_add_firebase_core_plugin(<executable>)
#
# Links the plugin into <executable> and exports, under their C++ (decorated) names,
# `FirebaseCorePluginCApiRegisterWithRegistrar` and `RegisterFlutterFirebasePlugin`
# (firebase_core_plugin/plugin/firebase_core_plugin_c_api.h), whether or not the executable itself calls
# them: they sit in the OBJECT library firebase_core_plugin_exports, whose objects are always
# linked (an unreferenced member of a static archive would be dropped). The executable gets
# ENABLE_EXPORTS: on Windows the functions are __declspec(dllexport) and the build writes the
# executable's import library; on Linux the executable exports its symbols dynamically. A plugin
# library then links against the executable:
#
#   add_library(my_plugin SHARED ...)
#   target_link_libraries(my_plugin PRIVATE <executable>)
#
# and calls RegisterFlutterFirebasePlugin from its own code (imported from the executable on
# Windows). The executable's own sources are compiled with FIREBASE_CORE_PLUGIN_EXECUTABLE.
function(tavrolin_add_firebase_core_plugin executable)
  target_link_libraries(${executable} PRIVATE firebase_core_plugin_exports)
  set_target_properties(${executable} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
