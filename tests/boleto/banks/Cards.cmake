# A list of the bank tests' cards, made from the folders of tests/boleto/banks
# at build time. Each folder holds one bank's cards, of the same name as its
# folder of src/boleto/banks: `Card.cpp` (`extern const BankCase kCard<Folder>{`),
# which every bank has, and `Walk.cpp` (`extern const WalkCard kWalk<Folder>{`),
# which a bank the bank form offers has. Run as
#   cmake -DSOURCE=<repository> -DOUT=<file> -DCARD=Card|Walk -P Cards.cmake
if(CARD STREQUAL "Card")
  set(_type BankCase)
  set(_header BankCases.h)
  set(_namespace qk::test::banks)
  set(_function "std::span<const BankCard> Cards()")
  set(_element "const BankCard")
  set(_required ON)
else()
  set(_type WalkCard)
  set(_header boleto/walk/BankWalkCards.h)
  set(_namespace qk::test::walk)
  set(_function "std::span<const WalkCard* const> WalkCards()")
  set(_element "const WalkCard* const")
  set(_required OFF)
endif()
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
  set(_file ${SOURCE}/tests/boleto/banks/${_bank}/${CARD}.cpp)
  if(NOT EXISTS ${_file})
    if(_required)
      message(FATAL_ERROR "src/boleto/banks/${_bank}: no card tests/boleto/banks/${_bank}/${CARD}.cpp (README.md section 5)")
    endif()
    continue()
  endif()
  file(STRINGS ${_file} _row REGEX "extern const ${_type} k${CARD}${_bank}[{ ]")
  if(NOT _row)
    message(FATAL_ERROR "tests/boleto/banks/${_bank}/${CARD}.cpp: no `extern const ${_type} k${CARD}${_bank}{` (README.md section 5)")
  endif()
  string(APPEND _decl "extern const ${_type} k${CARD}${_bank};\n")
  if(_required)
    string(APPEND _list "        {\"${_bank}\", &k${CARD}${_bank}},\n")
  else()
    string(APPEND _list "        &k${CARD}${_bank},\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${OUT} @ONLY CONTENT [=[
// Made by tests/boleto/banks/Cards.cmake from the folders of tests/boleto/banks.
#include "@_header@"

namespace @_namespace@ {

@_decl@
@_function@ {
    static @_element@ kCards[] = {
@_list@    };
    return kCards;
}

} // namespace @_namespace@
]=])
