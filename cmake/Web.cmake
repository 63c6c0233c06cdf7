# The browser build (emscripten, the `web` preset). The libraries are the ones scripts/web-deps
# builds from Debian's source packages into a prefix outside the checkout; this file turns that
# prefix into the same targets the desktop build gets from pkg-config and CMake's finders, so the
# engine's and the game's CMake files stay as they are.

set(POPFOLD_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps built (default: its cache's \"current\")")
if(NOT POPFOLD_WEB_DEPS)
  if(DEFINED ENV{POPFOLD_WEB_DEPS_CACHE})
    set(_cache "$ENV{POPFOLD_WEB_DEPS_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_cache "$ENV{XDG_CACHE_HOME}/popfold/web-deps")
  else()
    set(_cache "$ENV{HOME}/.cache/popfold/web-deps")
  endif()
  set(POPFOLD_WEB_DEPS "${_cache}/current")
endif()
if(NOT EXISTS "${POPFOLD_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No web libraries at ${POPFOLD_WEB_DEPS}: run scripts/web-deps first "
                      "(or set POPFOLD_WEB_DEPS to the prefix it printed)")
endif()
# Used through the link, not resolved: a rebuilt prefix behind it is picked up by the next build.
set(POPFOLD_WEB_DEPS_DIR "${POPFOLD_WEB_DEPS}")
file(READ "${POPFOLD_WEB_DEPS_DIR}/VERSIONS" _versions)
string(STRIP "${_versions}" _versions)
message(STATUS "Web libraries: ${POPFOLD_WEB_DEPS_DIR} (${_versions})")

set(_inc "${POPFOLD_WEB_DEPS_DIR}/include")
set(_lib "${POPFOLD_WEB_DEPS_DIR}/lib")

# emscripten's linker runs node scripts that find their modules (acorn) only in Debian's node
# module folder; set here too so a plain `cmake --build build/web` links.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Everything we compile: exceptions caught (loaders report bad content by throwing); <coroutine>
# from the prefix's compat folder; wasm tail calls for the coroutines' symmetric transfer.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
include_directories(SYSTEM "${POPFOLD_WEB_DEPS_DIR}/compat")

function(popfold_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;LINK_OPTIONS" ${ARGN})
  if(ARG_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
  if(ARG_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LIBS})
  endif()
  if(ARG_LINK_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${ARG_LINK_OPTIONS})
  endif()
endfunction()

popfold_web_target(glm::glm INCLUDES "${_inc}")
popfold_web_target(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
popfold_web_target(SQLite::SQLite3 INCLUDES "${_inc}" LIBS "${_lib}/libsqlite3.a")
popfold_web_target(Threads::Threads)
# Static libraries in link order: the satellites before freetype and SDL itself.
popfold_web_target(PkgConfig::SDL2 INCLUDES "${_inc}/SDL2"
  LIBS "${_lib}/libSDL2_ttf.a;${_lib}/libSDL2_mixer.a;${_lib}/libSDL2_image.a;${_lib}/libfreetype.a;${_lib}/libSDL2.a")
# WebGL 2 is OpenGL ES 3.0.
popfold_web_target(PkgConfig::GLES LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# No libcurl in the browser: HttpClient answers every request with an error there.
popfold_web_target(PkgConfig::CURL)
popfold_web_target(PkgConfig::BULLET INCLUDES "${_inc}/bullet"
  LIBS "${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a")

# Where the game reads its content in the browser: the packaged file system.
set(POPFOLD_CONTENT_SOURCE_DIR "${POPFOLD_CONTENT_DIR}")
set(POPFOLD_CONTENT_DIR "/content")

# The game as a page: popfold.js, popfold.wasm and popfold.data (content and fonts) beside the
# page's own files in <build>/site, each also gzipped for the server.
function(popfold_web_app target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(web "${CMAKE_SOURCE_DIR}/src/engine/backends/web/emscripten")

  # The CJK fonts cut to the characters of the content and the code.
  file(GLOB_RECURSE _texts CONFIGURE_DEPENDS "${POPFOLD_CONTENT_SOURCE_DIR}/*.json"
       "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/app/*.cpp")
  set(_subset "${CMAKE_SOURCE_DIR}/tools/fontsubset/fontsubset.py")
  add_custom_command(
    OUTPUT "${fonts}/NotoSansCJKsc-Regular.otf" "${fonts}/NotoSansCJKsc-Bold.otf"
    COMMAND /usr/bin/python3 "${_subset}" "${fonts}" /usr/share/fonts/opentype/noto
            "${POPFOLD_CONTENT_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/app"
    DEPENDS "${_subset}" ${_texts}
    COMMENT "Cutting the CJK fonts to the game's characters")
  add_custom_target(popfold_web_fonts DEPENDS "${fonts}/NotoSansCJKsc-Regular.otf")
  add_dependencies(${target} popfold_web_fonts)

  # SDL's audio needs two runtime functions its port would add; the `$` in their names survives
  # CMake, ninja and the shell only inside a response file.
  file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp"
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

  # The content with its sounds re-encoded small.
  file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${POPFOLD_CONTENT_SOURCE_DIR}/*")
  set(_webcontent "${CMAKE_SOURCE_DIR}/tools/webcontent/webcontent.sh")
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/content.stamp"
    COMMAND "${_webcontent}" "${POPFOLD_CONTENT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/content"
    COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/content.stamp"
    DEPENDS "${_webcontent}" ${_content}
    COMMENT "Packing the content for the web")
  add_custom_target(popfold_web_content DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")
  add_dependencies(${target} popfold_web_content)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${site}"
    LINK_DEPENDS "${CMAKE_BINARY_DIR}/content.stamp;${web}/popfold.pre.js;${fonts}/NotoSansCJKsc-Regular.otf")
  target_link_options(${target} PRIVATE
    "@${CMAKE_BINARY_DIR}/web-link.rsp"
    -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--pre-js ${web}/popfold.pre.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/content@/content"
    "SHELL:--preload-file ${fonts}@/usr/share/fonts/opentype/noto")

  # The page (app/web/) and the precompressed copies of everything.
  file(GLOB _page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/*")
  if(_page)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy ${_page} "${site}" VERBATIM)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh -c "cd '${site}' && for f in *.html *.js *.css *.wasm *.data; do [ -f \"$f\" ] && gzip -9 -n -k -f \"$f\"; done; true"
    VERBATIM)
endfunction()
