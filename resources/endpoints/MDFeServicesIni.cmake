# Builds the MDF-e services table (an INI text, ASCII, CR LF) from
# mdfe-endpoints.csv, and the C++ byte list that embeds it.
#
#   cmake -DCSV_DIR=<this folder> -DOUT_INI=<file.ini> -DOUT_INC=<file.inc> -P MDFeServicesIni.cmake
#
# Every state's section names the virtual authority's one through "Usar"; that
# section holds the services under the program's key names. The asynchronous
# reception and its receipt query were switched off by the authority and get
# no keys.

foreach(_var CSV_DIR OUT_INI OUT_INC)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "MDFeServicesIni.cmake: ${_var} not given")
  endif()
endforeach()

cmake_policy(SET CMP0007 NEW)  # the version field may be empty
set(_eol "\r\n")
set(_retired MDFeRecepcao MDFeRetRecepcao)
set(_states AC AL AP AM BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RS RR SC SE SP TO)

# ";" and brackets would split or group a CMake list: blanked first.
file(READ "${CSV_DIR}/mdfe-endpoints.csv" _csv)
string(REGEX REPLACE "[][;\\\"]" " " _csv "${_csv}")
string(REPLACE "\r" "" _csv "${_csv}")
string(REPLACE "\n" ";" _lines "${_csv}")
list(POP_FRONT _lines)

set(INI ";;;;;;;;;;;;;; ENDERECOS DO MDFe ;;;;;;;;;;;;;;;;${_eol}")
foreach(_uf IN LISTS _states)
  foreach(_env P H)
    # The published table writes this one header with a blank after it.
    if(_uf STREQUAL "PR" AND _env STREQUAL "H")
      string(APPEND INI "[MDFe_${_uf}_${_env}] ${_eol}")
    else()
      string(APPEND INI "[MDFe_${_uf}_${_env}]${_eol}")
    endif()
    string(APPEND INI "Usar=MDFe_SVRS_${_env}${_eol}${_eol}")
  endforeach()
endforeach()

foreach(_env P H)
  string(APPEND INI "[MDFe_SVRS_${_env}]${_eol}")
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    string(REPLACE "," ";" _f "${_line}")
    list(GET _f 0 _auth)
    list(GET _f 1 _e)
    list(GET _f 2 _service)
    list(GET _f 3 _version)
    list(GET _f 4 _url)
    list(GET _f 5 _key)
    list(FIND _retired "${_service}" _off)
    if(NOT _auth STREQUAL "SVRS" OR NOT _e STREQUAL _env OR NOT _off EQUAL -1)
      continue()
    endif()
    if(_version STREQUAL "")
      string(APPEND INI "${_key}=${_url}${_eol}")
    else()
      string(APPEND INI "${_key}_${_version}=${_url}${_eol}")
    endif()
  endforeach()
  string(APPEND INI "${_eol}")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/WriteServicesTable.cmake)
write_services_table("${INI}" "${OUT_INI}" "${OUT_INC}" "MDFeServicesIni.cmake from mdfe-endpoints.csv")
