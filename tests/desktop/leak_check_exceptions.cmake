# Read by CTest after the desktop tests are discovered. LeakSanitizer's exit
# check crashes ("Tracer caught signal 11") in these two tests when CTest runs
# them on Debian 12: it reads a dynamic-TLS range of the GL driver that is not
# mapped (its log names "DTLS ... at 0x...126b-0x...236d"), a fault of the
# sanitizer runtime, not of the tests, which pass and leak nothing when run
# by hand. They run without the exit check; the drawing's leaks stay checked
# by the other drawing tests and by harness.leaks_drawing_is_clean.
foreach(name
    SceneRenderingTest.AClosedPanelFadesOutAsDrawnOnlyAndTakesNoPress
    SceneRenderingTest.AFadeOutEndsWhenThePanelShowsAgainOrIsRemovedAndNeedsOutSeconds)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
