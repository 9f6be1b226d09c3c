# tavrolin_name_runtimes_first(<executable>)
# Linux: the executable names the C and C++ runtimes (libstdc++, libm, libc, libgcc_s) ahead of
# every other library it needs. The dynamic loader looks a symbol up in the libraries in the
# order the executable names them, and nearly every lookup at start-up (the C++ runtime's own
# relocations, the first call of each imported function, the application module's imports) ends
# in a runtime: named first, a lookup ends there instead of first passing the plugin
# libraries, the engine and the Win32 layer, none of which defines a runtime symbol. Windows
# binds imports to their DLL by name, so there is nothing to order.
function(tavrolin_name_runtimes_first executable)
  if(NOT WIN32)
    target_link_options(${executable} BEFORE PRIVATE
      LINKER:--push-state,--no-as-needed
      -l:libstdc++.so.6 -l:libm.so.6 -l:libc.so.6 -l:libgcc_s.so.1
      LINKER:--pop-state)
  endif()
endfunction()
