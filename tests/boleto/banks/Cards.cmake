# The bank tests' list of cards, made from the folders of tests/boleto/banks at
# build time: every folder holds one bank's card (`extern const BankCase
# kCard<Folder>{` in its Card.cpp), and every bank folder of src/boleto/banks
# has one. Run as `cmake -DSOURCE=<repository> -DOUT=<file> -P Cards.cmake`.
file(GLOB _entries LIST_DIRECTORIES true ${SOURCE}/tests/boleto/banks/* ${SOURCE}/src/boleto/banks/*)
set(_folders "")
foreach(_dir IN LISTS _entries)
  if(IS_DIRECTORY ${_dir})
    get_filename_component(_bank ${_dir} NAME)
    list(APPEND _folders ${_bank})
  endif()
endforeach()
list(REMOVE_DUPLICATES _folders)
list(SORT _folders)
set(_decl "")
set(_list "")
foreach(_bank IN LISTS _folders)
  if(NOT IS_DIRECTORY ${SOURCE}/src/boleto/banks/${_bank})
    message(FATAL_ERROR "tests/boleto/banks/${_bank}: no bank folder src/boleto/banks/${_bank} of that name")
  endif()
  set(_card ${SOURCE}/tests/boleto/banks/${_bank}/Card.cpp)
  if(NOT EXISTS ${_card})
    message(FATAL_ERROR "src/boleto/banks/${_bank}: no card tests/boleto/banks/${_bank}/Card.cpp (README.md section 5)")
  endif()
  file(STRINGS ${_card} _row REGEX "extern const BankCase kCard${_bank}[{ ]")
  if(NOT _row)
    message(FATAL_ERROR "tests/boleto/banks/${_bank}/Card.cpp: no `extern const BankCase kCard${_bank}{` (README.md section 5)")
  endif()
  string(APPEND _decl "extern const BankCase kCard${_bank};\n")
  string(APPEND _list "        {\"${_bank}\", &kCard${_bank}},\n")
endforeach()
file(CONFIGURE OUTPUT ${OUT} @ONLY CONTENT [=[
// Made by tests/boleto/banks/Cards.cmake from the folders of tests/boleto/banks.
#include "BankCases.h"

namespace qk::test::banks {

@_decl@
std::span<const BankCard> Cards() {
    static const BankCard kCards[] = {
@_list@    };
    return kCards;
}

} // namespace qk::test::banks
]=])
