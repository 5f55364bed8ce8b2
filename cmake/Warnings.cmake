option(ZB_WERROR "Treat compiler warnings as errors (CI keeps the tree at zero warnings)" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(ZB_WERROR)
  add_compile_options(-Werror)
endif()
# g++ 12 reports false -Wrestrict and -Wstringop-overflow problems inside the
# standard library's inlined string and vector code when optimising (GCC bugs
# 105329, 106199); later compilers do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict -Wno-stringop-overflow)
endif()
