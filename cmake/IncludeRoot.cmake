# ferrowick_include_root(TARGET): gives TARGET, and whatever links it, an
# include folder that holds this source folder alone, under its own name
# (a link in the build folder). "Chain/Transaction.h" is then found by what
# links Chain and by nothing else, so a floor cannot include a header from a
# floor it does not link.
function(ferrowick_include_root target)
  get_filename_component(floor ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${floor} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
