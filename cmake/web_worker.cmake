# Writes the page's service worker for one build (cmake -P, after the page's files are in place):
#   cmake -DTEMPLATE=web/sw.js -DFOLDER=<the page's folder> -DFILES="index.html;jumpup.js;..."
#         -DPROJECT_VERSION=x.y.z -P web_worker.cmake
# The worker's version is the project's version and a digest of the names and contents of every
# file it keeps offline, so any change to the page, the game or its data makes a new worker (the
# browser compares the script byte for byte) and a new cache that replaces the old one.
cmake_minimum_required(VERSION 3.25)
set(_digests "")
set(_list "")
foreach(_file IN LISTS FILES)
  if(NOT EXISTS "${FOLDER}/${_file}")
    message(FATAL_ERROR "web_worker: ${FOLDER}/${_file} is missing: the offline copy would lack it")
  endif()
  file(SHA256 "${FOLDER}/${_file}" _digest)
  string(APPEND _digests "${_file} ${_digest}\n")
  if(_list)
    string(APPEND _list ",")
  endif()
  string(APPEND _list "\n  '${_file}'")
endforeach()
string(SHA256 _all "${_digests}")
string(SUBSTRING "${_all}" 0 16 _short)
set(JUMPUP_WEB_VERSION "${PROJECT_VERSION}-${_short}")
set(JUMPUP_WEB_FILES "${_list}\n")
configure_file("${TEMPLATE}" "${FOLDER}/sw.js" @ONLY)
