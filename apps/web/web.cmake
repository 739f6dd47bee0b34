# The browser build: one .js and one .wasm next to our own index.html, nothing else.
set(ESCAPE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the playable page goes")

set(ESCAPE_WEB_INITIAL_MEMORY 2MB CACHE STRING "The page's wasm memory at start (it grows)")
add_executable(escape-web apps/web/web_main.cpp apps/web/web_platform.cpp apps/web/test_hook.cpp
                          apps/web/page_log.cpp
                          apps/host_loop.cpp apps/lookup.cpp apps/sim_clients.cpp)
target_compile_options(escape-web PRIVATE ${ESCAPE_WARNINGS})
target_link_libraries(escape-web PRIVATE escape_game escape_backend_web escape_backend_sim)
set_target_properties(escape-web PROPERTIES OUTPUT_NAME escape SUFFIX ".js"
                                            RUNTIME_OUTPUT_DIRECTORY ${ESCAPE_WEB_OUT})
target_link_options(escape-web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # Memory starts at what the game needs resting in a scene and grows on demand; the stack
  # is far deeper than the game's deepest call (a clip tree a few levels deep).
  -sINITIAL_MEMORY=${ESCAPE_WEB_INITIAL_MEMORY}
  -sTOTAL_STACK=128KB
  # The smaller allocator: the game allocates little after start-up.
  -sMALLOC=emmalloc
  # Static constructors run at build time where they can (the content tables).
  -sEVAL_CTORS=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=[]
  -sMINIMAL_RUNTIME=1
  -sMINIMAL_RUNTIME_STREAMING_WASM_INSTANTIATION=1
  -sINCOMING_MODULE_JS_API=[]
  -sTEXTDECODER=2
  -sSUPPORT_LONGJMP=0
  -sASSERTIONS=0)

# emcc minifies its JavaScript only lightly without Closure (whose Debian version is too old for
# it): Debian's terser compresses it and shortens every name but Module, which the page sets.
find_program(ESCAPE_TERSER terser REQUIRED)
add_custom_command(TARGET escape-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${ESCAPE_TERSER} ${ESCAPE_WEB_OUT}/escape.js --compress passes=2 --mangle reserved=[Module]
          --toplevel -o ${ESCAPE_WEB_OUT}/escape.js
  VERBATIM)
# The wasm's data as a few long segments rather than the optimiser's hundreds (whose headers
# gzip cannot pack): the same memory at start.
add_custom_command(TARGET escape-web POST_BUILD
  COMMAND node ${CMAKE_SOURCE_DIR}/cmake/pack_data.mjs ${ESCAPE_WEB_OUT}/escape.wasm
  VERBATIM)

# The page itself, without its comments and indentation, whenever it changes.
add_custom_command(OUTPUT ${ESCAPE_WEB_OUT}/index.html
  COMMAND node ${CMAKE_SOURCE_DIR}/apps/web/page_html.mjs ${CMAKE_SOURCE_DIR}/apps/web/index.html
          ${ESCAPE_WEB_OUT}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/index.html ${CMAKE_SOURCE_DIR}/apps/web/page_html.mjs)
add_custom_command(OUTPUT ${ESCAPE_WEB_OUT}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/apps/web/manifest.webmanifest
          ${ESCAPE_WEB_OUT}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/manifest.webmanifest)
add_custom_target(escape-web-page ALL DEPENDS ${ESCAPE_WEB_OUT}/index.html
                                              ${ESCAPE_WEB_OUT}/manifest.webmanifest)
add_dependencies(escape-web escape-web-page)

# The walkthrough page beside the game, written from the content rows by the same code as the
# desktop's, run under node.
add_executable(escape-walkthrough apps/walkthrough/walkthrough_main.cpp)
target_compile_options(escape-walkthrough PRIVATE ${ESCAPE_WARNINGS})
target_link_libraries(escape-walkthrough PRIVATE escape_game)
target_link_options(escape-walkthrough PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # One file: the emscripten of Debian would fetch() a separate .wasm, which node refuses.
  -sSINGLE_FILE=1)
add_custom_command(OUTPUT ${ESCAPE_WEB_OUT}/walkthrough.html
  COMMAND node $<TARGET_FILE:escape-walkthrough> ${ESCAPE_WEB_OUT}/walkthrough.html
  DEPENDS escape-walkthrough)
add_custom_target(escape-walkthrough-page ALL DEPENDS ${ESCAPE_WEB_OUT}/walkthrough.html)

# The home-screen icons, drawn from the game's art by the same code, run under node.
add_executable(escape-icon apps/icon/icon_main.cpp)
target_compile_options(escape-icon PRIVATE ${ESCAPE_WARNINGS})
target_link_libraries(escape-icon PRIVATE escape_game)
target_link_options(escape-icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
add_custom_command(OUTPUT ${ESCAPE_WEB_OUT}/icon-192.png ${ESCAPE_WEB_OUT}/icon-512.png
  COMMAND node $<TARGET_FILE:escape-icon> 192 ${ESCAPE_WEB_OUT}/icon-192.png
  COMMAND node $<TARGET_FILE:escape-icon> 512 ${ESCAPE_WEB_OUT}/icon-512.png
  DEPENDS escape-icon)
add_custom_target(escape-web-icons ALL DEPENDS ${ESCAPE_WEB_OUT}/icon-192.png)

# The service worker, stamped with a digest of the files it keeps: after every build.
add_custom_target(escape-web-worker ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${ESCAPE_WEB_OUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/apps/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/apps/web/stamp_worker.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/sw.js ${CMAKE_SOURCE_DIR}/apps/web/stamp_worker.cmake)
add_dependencies(escape-web-worker escape-web escape-web-page)
