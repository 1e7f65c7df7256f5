# Writes SOURCE_DATE_EPOCH (set by cmake/reproducible_link.sh) to OUT, touching OUT only when the
# value changed: the programs that depend on it are linked again after a new commit.
#   cmake -D OUT=FILE -P write_source_date.cmake
file(WRITE ${OUT}.new "$ENV{SOURCE_DATE_EPOCH}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
