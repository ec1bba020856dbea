# The update key a build embeds (tools/update-signing).
#
# zarn_update_key(<out>): the configured ZARN_UPDATE_PUBLIC_KEY; without
# one, the development key only when the build says it trusts it
# (ZARN_TRUST_DEVELOPMENT_UPDATE_KEY, which the test builds set), else
# nothing, so that the build refuses every update. The build type plays no
# part: trusting the development key is never a default.
function(zarn_update_key out)
  set(key "${ZARN_UPDATE_PUBLIC_KEY}")
  if(key STREQUAL "" AND ZARN_TRUST_DEVELOPMENT_UPDATE_KEY)
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/update-signing/development-update-key.public"
         key)
    string(STRIP "${key}" key)
    message(STATUS "Updates are verified with the development key (tests only)")
  elseif(key STREQUAL "")
    message(WARNING "ZARN_UPDATE_PUBLIC_KEY is not set: this build refuses every update. Set it "
                    "to the release signing key's public half (or, for tests only, set "
                    "ZARN_TRUST_DEVELOPMENT_UPDATE_KEY).")
  endif()
  set(${out} "${key}" PARENT_SCOPE)
endfunction()
