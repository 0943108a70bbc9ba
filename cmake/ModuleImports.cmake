# Writes the dynamic list of a program that loads a module taking its code from the program: every
# symbol the module leaves undefined, and every vague-linkage one it defines (an inline
# function's static, a template's member, a type's info), so that the module binds to the
# program's one copy. The program exports only these instead of all its symbols: the dynamic
# loader looks in the program first for every symbol that a library or plugin binds, and a
# table of a couple of hundred symbols answers those looks faster than one of ten thousand.
#   cmake -DNM=<nm> -DMODULE=<module file> -DOUTPUT=<list file> -P ModuleImports.cmake
# The list file changes only when its symbols do, so the program relinks only then.
execute_process(COMMAND "${NM}" -D "${MODULE}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f ]+ [UwuVW] ([^@ ]+)")
    string(APPEND list "  \"${CMAKE_MATCH_1}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE "${OUTPUT}.new" "${list}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
