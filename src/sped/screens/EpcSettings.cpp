/*
 * Keeps the export settings in an ini file, driven by one table that ties each ini key to a member
 * of EpcSettings and to the kind of value it holds. Load and Save walk that same table, so a
 * setting is read and written under one key and by matching rules. Rates are held as text but pass
 * through a number on both ways. The CST look-ups at the end turn a stored list position into the
 * code found at that place in the component's tables.
 */
#include "sped/screens/EpcSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "sped/epc/EPCBlocos.h"

namespace qk::sped::screens {

namespace {

constexpr const char* kSection = "CONFIG";
using S = EpcSettings;
using K = SettingKind;

// Each of these helpers fills just the member pointer its kind uses. Load and Save pick the
// pointer by kind, so a row whose kind and pointer disagree would dereference a null member
// pointer. Text and Rate share the string pointer and differ only in kind.
constexpr EpcSettingRow Text(const char* key, std::string S::*m) { return {key, K::Text, m}; }
constexpr EpcSettingRow Position(const char* key, int S::*m) { return {key, K::Position, nullptr, m}; }
constexpr EpcSettingRow Rate(const char* key, std::string S::*m) { return {key, K::Rate, m}; }
constexpr EpcSettingRow Flag(const char* key, bool S::*m) { return {key, K::Flag, nullptr, nullptr, m}; }

// A setting without a row here is neither loaded nor saved. The key is the name in the ini file,
// so renaming one makes Load miss the value already stored and take the default.
const EpcSettingRow kRows[] = {
    Text("EditCOD_VER", &S::EditCOD_VER),
    Position("ComboBoxIND_NAT_PJ", &S::ComboBoxIND_NAT_PJ),
    Position("ComboBoxIND_ATIV", &S::ComboBoxIND_ATIV),
    Position("ComboBoxCOD_INC_TRIB", &S::ComboBoxCOD_INC_TRIB),
    Position("ComboBoxIND_APRO_CRED", &S::ComboBoxIND_APRO_CRED),
    Position("ComboBoxCOD_TIPO_CONT", &S::ComboBoxCOD_TIPO_CONT),
    Position("ComboBoxIND_REG_CUM", &S::ComboBoxIND_REG_CUM),
    Position("ComboBoxCOD_NAT_CC", &S::ComboBoxCOD_NAT_CC),
    Position("ComboBoxIND_CTA", &S::ComboBoxIND_CTA),
    Text("EditNIVEL", &S::EditNIVEL),
    Text("EditCOD_CTA", &S::EditCOD_CTA),
    Text("EditNOME_CTA", &S::EditNOME_CTA),
    Position("ComboBoxCST_PIS_ENTRADA", &S::ComboBoxCST_PIS_ENTRADA),
    Position("ComboBoxCST_PIS_SAIDA", &S::ComboBoxCST_PIS_SAIDA),
    Position("ComboBoxCST_COFINS_ENTRADA", &S::ComboBoxCST_COFINS_ENTRADA),
    Position("ComboBoxCST_COFINS_SAIDA", &S::ComboBoxCST_COFINS_SAIDA),
    Position("ComboBoxCOD_CONT", &S::ComboBoxCOD_CONT),
    Rate("EditALIQPIS", &S::EditALIQPIS),
    Rate("EditALIQCOFINS", &S::EditALIQCOFINS),
    Text("EditCOD_REC_PIS", &S::EditCOD_REC_PIS),
    Text("EditCOD_REC_COFINS", &S::EditCOD_REC_COFINS),
    Text("Edit_CFOP_ENTRADA", &S::Edit_CFOP_ENTRADA),
    Flag("REGISTRO_0120", &S::REGISTRO_0120),
    Flag("BLOCO_A", &S::BLOCO_A),
    Flag("REGISTRO_A010", &S::REGISTRO_A010),
    Flag("BLOCO_C", &S::BLOCO_C),
    Flag("REGISTRO_C010", &S::REGISTRO_C010),
    Flag("REGISTRO_C100", &S::REGISTRO_C100),
    Flag("REGISTRO_C170", &S::REGISTRO_C170),
    Flag("REGISTRO_C180", &S::REGISTRO_C180),
    Flag("BLOCO_M", &S::BLOCO_M),
    Flag("REGISTRO_M200", &S::REGISTRO_M200),
    Flag("REGISTRO_M205", &S::REGISTRO_M205),
    Flag("REGISTRO_M210", &S::REGISTRO_M210),
    Flag("REGISTRO_M600", &S::REGISTRO_M600),
    Flag("REGISTRO_M605", &S::REGISTRO_M605),
    Flag("REGISTRO_M610", &S::REGISTRO_M610),
};

template <class Table>
std::string CstText(const Table& table, int position) {
    // The size is cast to int so that the comparison stays signed: position -1 gives an empty
    // text, as does a position equal to the table's size.
    if (position < 0 || position >= static_cast<int>(table.size())) return {};
    return std::string(table[static_cast<size_t>(position)].code);
}

}  // namespace

std::span<const EpcSettingRow> EpcSettingRows() { return kRows; }

// The name is appended as is, so basePath must already end with its separator.
std::string EpcSettingsFile(const std::string& basePath) { return basePath + "FormSPED2.ini"; }

// Text that does not parse counts as 0, so an empty or mistyped rate is saved as zero.
double RateValue(const std::string& text) {
    double v = 0;
    return TryParseDecimal(text, v) ? v : 0;
}

std::string RateText(double value) { return FormatFloat("0,.00", value); }

// A key absent from the file takes its value from defaults. Positions are stored as read, without
// a range check.
void EpcSettings::Load(const std::string& iniPath, const EpcSettings& defaults) {
    const IniFile ini(iniPath);
    for (const EpcSettingRow& r : kRows) {
        switch (r.kind) {
            case K::Text: this->*r.text = ini.ReadString(kSection, r.key, defaults.*r.text); break;
            case K::Position: this->*r.position = ini.ReadInteger(kSection, r.key, defaults.*r.position); break;
            case K::Rate:
                // The default goes through RateValue because ReadFloat needs a number; the result
                // is then put back into two-decimal text.
                this->*r.text = RateText(ini.ReadFloat(kSection, r.key, RateValue(defaults.*r.text)));
                break;
            case K::Flag: this->*r.flag = ini.ReadBool(kSection, r.key, defaults.*r.flag); break;
        }
    }
}

void EpcSettings::Save(const std::string& iniPath) const {
    IniFile ini(iniPath);
    for (const EpcSettingRow& r : kRows) {
        switch (r.kind) {
            case K::Text: ini.WriteString(kSection, r.key, this->*r.text); break;
            case K::Position: ini.WriteInteger(kSection, r.key, this->*r.position); break;
            // a number in the program's own format, as the edit shows it
            case K::Rate: ini.WriteString(kSection, r.key, FloatToStr(RateValue(this->*r.text))); break;
            case K::Flag: ini.WriteBool(kSection, r.key, this->*r.flag); break;
        }
    }
}

// Load cannot tell a stored version from a default one, so this asks the file itself. The key must
// stay equal to the one in kRows.
bool EpcSettings::KeepsLayoutVersion(const std::string& iniPath) {
    return IniFile(iniPath).ValueExists(kSection, "EditCOD_VER");
}

std::string CstPisText(int position) { return CstText(epc::QkEPCBlocos::CstPisTable(), position); }
std::string CstCofinsText(int position) { return CstText(epc::QkEPCBlocos::CstCofinsTable(), position); }

}  // namespace qk::sped::screens
