# Which update key a build embeds, for each way it can be configured:
# cmake -P tests/cmake/update_trust_test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/update_trust.cmake")
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../tools/update-signing/development-update-key.public" dev)
string(STRIP "${dev}" dev)
set(release "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")

# build type | trust the development key | configured key | embedded key
# ("-" for none)
set(cases
  "Debug|ON|-|${dev}"
  "-|ON|-|${dev}"
  "Debug|OFF|-|-"
  "-|OFF|-|-"
  "RelWithDebInfo|OFF|-|-"
  "Release|OFF|-|-"
  "Release|ON|-|${dev}"
  "Debug|ON|${release}|${release}"
  "Release|OFF|${release}|${release}"
  "-|OFF|${release}|${release}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 CMAKE_BUILD_TYPE)
  list(GET fields 1 ZARN_TRUST_DEVELOPMENT_UPDATE_KEY)
  list(GET fields 2 ZARN_UPDATE_PUBLIC_KEY)
  list(GET fields 3 expected)
  foreach(name CMAKE_BUILD_TYPE ZARN_UPDATE_PUBLIC_KEY expected)
    if(${name} STREQUAL "-")
      set(${name} "")
    endif()
  endforeach()
  zarn_update_key(key)
  if(NOT key STREQUAL expected)
    message(SEND_ERROR "build type '${CMAKE_BUILD_TYPE}', development key trusted "
                       "'${ZARN_TRUST_DEVELOPMENT_UPDATE_KEY}', configured '${ZARN_UPDATE_PUBLIC_KEY}': "
                       "embeds '${key}', expected '${expected}'")
  endif()
endforeach()
