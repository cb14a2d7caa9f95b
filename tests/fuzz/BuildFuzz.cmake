# cmake -DSOURCE=fuzz -DBUILD=dir -DCC=clang -DCXX=clang++ -DGENERATOR=Ninja -P BuildFuzz.cmake
# Configures the fuzz project once, then builds what changed.
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR}
                          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX}
                  RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "configuring the fuzz build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
