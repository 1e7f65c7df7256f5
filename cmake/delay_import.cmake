# Delay-load import libraries. A DLL that Windows does not always take from System32 (one outside
# the KnownDLLs) is searched for beside the program first when the program imports it: a file of
# that name in the folder of a downloaded setup.exe would run inside the installer before any of
# its code. Such DLLs are therefore linked through delay-load import libraries: the runtime's
# delay-load helper loads each on the first call into it, after the entry point has restricted
# the DLL search to System32.
#   vemtar_delay_import(VARIABLE name)   sets VARIABLE to the library to link instead of "name"
function(vemtar_delay_import variable name)
    find_library(vemtar_import_${name} ${name} REQUIRED)
    find_program(VEMTAR_DLLTOOL ${VEMTAR_TRIPLET}-dlltool REQUIRED)
    set(out ${CMAKE_BINARY_DIR}/delay-import)
    set(library ${out}/lib${name}_delay.a)
    set(${variable} ${library} PARENT_SCOPE)
    if(EXISTS ${library} AND NOT ${vemtar_import_${name}} IS_NEWER_THAN ${library})
        return()
    endif()

    # The exported names come from the normal import library. 32-bit names keep their stdcall
    # decoration ("Name@8") in the definition file; dlltool -k imports them undecorated.
    execute_process(COMMAND ${CMAKE_NM} -g ${vemtar_import_${name}} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(prefix "__imp__")
        set(kill_at -k)
    else()
        set(prefix "__imp_")
        set(kill_at)
    endif()
    string(REGEX MATCHALL " I ${prefix}[^\n]+" entries "${symbols}")
    list(TRANSFORM entries REPLACE " I ${prefix}" "")
    list(REMOVE_DUPLICATES entries)
    list(SORT entries)
    if(NOT entries)
        message(FATAL_ERROR "no exports found in ${vemtar_import_${name}}")
    endif()
    list(JOIN entries "\n" exports)
    file(MAKE_DIRECTORY ${out})
    file(WRITE ${out}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${VEMTAR_DLLTOOL} ${kill_at} -d ${out}/${name}.def -y ${library} -D ${name}.dll
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
