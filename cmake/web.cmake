# The WebAssembly build's libraries: those scripts/setup-web built into its prefix, and the
# header-only ones it links there from the host. Gives them the same target names the desktop
# build gets from its packages, so the folders' CMakeLists.txt read the same for both.
if(DEFINED ENV{JUMPUP_WEB_PREFIX})
  set(_web_prefix "$ENV{JUMPUP_WEB_PREFIX}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_web_prefix "$ENV{XDG_CACHE_HOME}/jumpup-web")
else()
  set(_web_prefix "$ENV{HOME}/.cache/jumpup-web")
endif()
set(JUMPUP_WEB_PREFIX "${_web_prefix}" CACHE PATH "Where scripts/setup-web built the libraries")
if(NOT EXISTS "${JUMPUP_WEB_PREFIX}/lib/libicuuc.a" OR NOT EXISTS "${JUMPUP_WEB_PREFIX}/lib/libicudata_game.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${JUMPUP_WEB_PREFIX}: run scripts/setup-web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${JUMPUP_WEB_PREFIX}")
set(_inc "${JUMPUP_WEB_PREFIX}/include")
set(_lib "${JUMPUP_WEB_PREFIX}/lib")

function(jumpup_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc};${ARGN}")
endfunction()
function(jumpup_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_lib}/${file}" INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
endfunction()

jumpup_web_headers(glm::glm)
jumpup_web_headers(nlohmann_json::nlohmann_json)
jumpup_web_headers(CLI11::CLI11)
jumpup_web_headers(fmt::fmt)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# ICU's data cut to what the game reads (web/deps/icu-data)
jumpup_web_library(ICU::data libicudata_game.a)
jumpup_web_library(ICU::uc libicuuc.a)
jumpup_web_library(ICU::i18n libicui18n.a)
set_target_properties(ICU::uc PROPERTIES INTERFACE_LINK_LIBRARIES ICU::data)
set_target_properties(ICU::i18n PROPERTIES INTERFACE_LINK_LIBRARIES ICU::uc)

jumpup_web_library(jumpup_web_linear_math libLinearMath.a)
jumpup_web_library(jumpup_web_bullet_collision libBulletCollision.a)
jumpup_web_library(jumpup_web_bullet_dynamics libBulletDynamics.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_inc}/bullet"
  INTERFACE_LINK_LIBRARIES "jumpup_web_bullet_dynamics;jumpup_web_bullet_collision;jumpup_web_linear_math")

if(JUMPUP_WINDOW)
  # emscripten's sysroot has configs of its own SDL ports, which would be found first
  foreach(pkg SDL2 SDL2_ttf SDL2_mixer)
    set(${pkg}_DIR "${JUMPUP_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
  endforeach()
  find_package(SDL2 CONFIG REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  # static builds export only the -static names
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
  jumpup_web_library(PkgConfig::IMGUI libimgui.a)
  set_target_properties(PkgConfig::IMGUI PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/imgui")
  set(IMGUI_INCLUDE_DIRS "${_inc}/imgui")
  set(STB_INCLUDE_DIR "${_inc}/stb")
  # WebGL 2 stands in for libepoxy: nothing to link, GL comes from the browser
  add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
endif()

# No WebAssembly tail calls (-mtail-call): every await_suspend of the sequences returns void or
# bool, so no hand-off between coroutines needs one, and browsers without tail calls (mobile
# Safari before 18.2) run the game. Exceptions are caught as on the desktop.
add_compile_options(-fexceptions)
# platform/coroutine.h brings the experimental names into std, which this clang still warns about
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1)

