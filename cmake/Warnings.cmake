add_compile_options(-Wall -Wextra -Wpedantic)
# g++ 12 reports false -Wrestrict overlaps inside std::string when optimising
# (GCC bug 105329); later compilers do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
