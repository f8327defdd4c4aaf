# The list of banks, made from the folders of banks/ at build time: every
# folder is one bank, and each `extern constexpr BancoRow kBancoNome{` of its
# files is a row of the factory, its `.tipo` a collection type of the
# enumeration. Run as `cmake -DBANKS=<banks/> -DOUT=<folder> -P Bancos.cmake`;
# a file is rewritten only when its text changes.
file(GLOB _entries LIST_DIRECTORIES true ${BANKS}/*)
set(_rows "")
set(_tipos "")
foreach(_dir IN LISTS _entries)
  if(NOT IS_DIRECTORY ${_dir})
    continue()
  endif()
  get_filename_component(_bank ${_dir} NAME)
  file(GLOB _files ${_dir}/*.cpp)
  set(_own "")
  foreach(_file IN LISTS _files)
    file(STRINGS ${_file} _lines REGEX "extern constexpr BancoRow k[A-Za-z0-9_]+|\\.tipo = TQkTipoCobranca::cob[A-Za-z0-9_]+")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "extern constexpr BancoRow (k[A-Za-z0-9_]+)")
        list(APPEND _own ${CMAKE_MATCH_1})
      endif()
      string(REGEX MATCHALL "\\.tipo = TQkTipoCobranca::cob[A-Za-z0-9_]+" _t "${_line}")
      foreach(_m IN LISTS _t)
        string(REGEX REPLACE ".*::" "" _m "${_m}")
        list(APPEND _tipos ${_m})
      endforeach()
    endforeach()
  endforeach()
  if(NOT _own)
    message(FATAL_ERROR "banks/${_bank}: no `extern constexpr BancoRow kBanco...{` in the bank's folder (its factory row, README.md section 4)")
  endif()
  list(APPEND _rows ${_own})
endforeach()
list(REMOVE_DUPLICATES _tipos)

set(_decl "")
set(_list "")
foreach(_row IN LISTS _rows)
  string(APPEND _decl "extern const BancoRow ${_row};\n")
  string(APPEND _list "        &${_row},\n")
endforeach()
set(_enum "")
foreach(_tipo IN LISTS _tipos)
  string(APPEND _enum " \\\n    ${_tipo},")
endforeach()

file(CONFIGURE OUTPUT ${OUT}/boleto/banks/Bancos.cpp @ONLY CONTENT [=[
// Made by src/boleto/banks/Bancos.cmake from the folders of banks/.
#include "boleto/Banco.h"

namespace qk::boleto {

@_decl@
std::span<const BancoRow* const> BancosRegistrados() {
    static constexpr const BancoRow* kBancos[] = {
@_list@    };
    return kBancos;
}

} // namespace qk::boleto
]=])
file(CONFIGURE OUTPUT ${OUT}/boleto/banks/TiposDosBancos.h @ONLY CONTENT [=[
// Made by src/boleto/banks/Bancos.cmake from the folders of banks/.
#pragma once
#define QK_TIPOS_DOS_BANCOS@_enum@
]=])
