# Read by cpack for each generator before it installs the project into its staging folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Debian keeps games' executables in /usr/games (on every user's PATH)
  set(ENV{JUMPUP_INSTALL_BINDIR} games)
endif()
