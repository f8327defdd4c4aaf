#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/text/DateTime.h"

// The shared routines every screen calls. Failures raise std::runtime_error
// carrying the message, which the exception handler shows without logging.
namespace Funcoes {

// "ATENÇÃO:" box titled "Confirmação" ending in "Deseja Continuar mesmo Assim ?";
// true only for Yes (No is the default, closing the box is No).
bool ConfirmContinue(const std::string& message);

// Raise the validator's own message for an invalid document.
void CheckCpf(const std::string& document);
void CheckCnpj(const std::string& document);
void CheckStateRegistration(const std::string& registration, const std::string& uf);
void CheckGtin(const std::string& barcode);

// state + " " + FormatDocument(document) + " " + name.
std::string DescribePerson(const std::string& state, const std::string& document, const std::string& name);
// Masks over the text's digits, whatever their count (a short text gets the
// marks it reaches, the rest appended); asterisks in presentation mode.
std::string FormatCnpj(const std::string& text);
std::string FormatCpf(const std::string& text);
// 11 digits: CPF mask; 14: CNPJ mask; any other count: the input unchanged.
std::string FormatDocument(const std::string& text);
std::string OnlyDigits(const std::string& text);

// Key-press filters of edit boxes: a key not allowed becomes '\0'. Digits and
// backspace pass; the decimal filter lets the decimal separator "," pass too.
void FilterDigitKey(char& key);
void FilterDecimalKey(char& key);

// Filled with `fill` up to `length` characters; a longer text is never cut.
std::string DIR_PAD(const std::string& text, char fill, int length);
std::string ESQ_PAD(const std::string& text, char fill, int length);

// 20240315 -> "15/03/2024"; 0 or below -> "".
std::string IntDateToText(int32_t date);
// "15/03/2024", "15-03-2024", "15032024" -> 20240315; anything that is not
// exactly eight digits of a real day -> 0.
int32_t TextToIntDate(const std::string& text);
// "05 de Março de 2024"; the empty value and days up to 30/12/1899 give "".
std::string LongDateText(const qk::DateTime& date);

// The ASCII letters of fiscal texts: accented letters plain, three-byte
// punctuation (the ellipsis, dashes, quotes) as "...".
std::string RemoveAccents(const std::string& text);

bool IsValidEmail(const std::string& address);

// "a;b;" -> {a, b}; "a;;b" -> {a, "", b}; "" -> {}.
std::vector<std::string> SplitText(const std::string& text, char separator);

// XOR with the build's seven-character key, skipping bytes equal to the key
// byte; the same call turns a scrambled text back.
std::string ScrambleText(const std::string& text);

// Scrambled settings values: two upper-case hexadecimal digits per byte. A
// stored value that is not an even number of hexadecimal digits is taken as
// plain text, as older files hold it.
std::string ReadScrambledIni(const qk::IniReader& ini, const std::string& section, const std::string& key,
                             const std::string& def = "");
// The stored form of a scrambled value.
std::string ScrambledIniText(const std::string& value);
void WriteScrambledIni(qk::IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value);

// Memo values of settings files, on one line: every byte below 32 or from 128
// up, and the backslash itself, as "\x" and two upper-case hexadecimal digits.
std::string EscapeMemoText(const std::string& text);
// Each "\x" followed by two hexadecimal digits becomes that byte; everything
// else stays as written, so files from before the backslash was escaped read
// as they always did.
std::string UnescapeMemoText(const std::string& text);

}  // namespace Funcoes
