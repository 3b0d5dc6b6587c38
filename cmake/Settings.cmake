# Build settings: values that differ per build and must never be literals in code.
# Each becomes a constant in the generated header BuildSettings.h.
set(ISLAND_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "Application version reported by the device facts")
set(ISLAND_APP_IDENTIFIER "com.island.adventure" CACHE STRING "Application identifier")
set(ISLAND_SAVE_KEY "qtzmwhe" CACHE STRING "Save-text scramble key: 7 lowercase letters; saves are readable only with the key that wrote them")
if(NOT ISLAND_SAVE_KEY MATCHES "^[a-z][a-z][a-z][a-z][a-z][a-z][a-z]$")
  message(FATAL_ERROR "ISLAND_SAVE_KEY must be exactly 7 lowercase letters")
endif()
set(ISLAND_PRIVACY_POLICY_URL "https://islandgame.example/privacy" CACHE STRING "Publisher's privacy-policy page")
set(ISLAND_TERMS_URL "https://islandgame.example/terms" CACHE STRING "Publisher's terms-of-service page")
set(ISLAND_STORE_URL "https://play.google.com/store/apps/details?id=com.island.adventure" CACHE STRING "Store page of the application")
option(ISLAND_ALLOW_PLAIN_HTTP "Let the HTTP clients send plain http to hosts other than loopback" OFF)
set(ISLAND_SERVER_CLOCK_URL "" CACHE STRING "Server-clock cloud function (GET /getUTCTime); empty: the embedded clock answers from the system UTC time")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
