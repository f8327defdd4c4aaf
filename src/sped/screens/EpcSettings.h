#pragma once
// The settings of the contributions export the database cannot give, as the
// screen shows them and FormSPED2.ini keeps them: one section, CONFIG, keyed
// by control name (check boxes without their "CheckBox" prefix), drop-down
// choices as positions (-1 for none).

#include <span>
#include <string>

namespace qk::sped::screens {

// The position of "A - Analítica" in the account-type list.
inline constexpr int kAnalyticAccount = 1;
// The position of "04 - Resultado" in the account-nature list.
inline constexpr int kResultAccount = 3;

struct EpcSettings {
    // Register 0000.
    std::string EditCOD_VER = "004";
    int ComboBoxIND_NAT_PJ = 0;
    int ComboBoxIND_ATIV = 0;
    // Register 0110.
    int ComboBoxCOD_INC_TRIB = 0;
    int ComboBoxIND_APRO_CRED = 0;
    int ComboBoxCOD_TIPO_CONT = 0;
    int ComboBoxIND_REG_CUM = 0;
    // Register 0500.
    // the account the records reference is the sales': an analytic result
    // account, whose level counts from 1
    int ComboBoxCOD_NAT_CC = kResultAccount;
    int ComboBoxIND_CTA = kAnalyticAccount;
    std::string EditNIVEL = "1";
    std::string EditCOD_CTA = "01";
    // no name of an account is made up: the user types the real one
    std::string EditNOME_CTA;
    // CST when the notes have none, as positions of the CST lists.
    int ComboBoxCST_PIS_ENTRADA = 0;
    int ComboBoxCST_PIS_SAIDA = 0;
    int ComboBoxCST_COFINS_ENTRADA = 0;
    int ComboBoxCST_COFINS_SAIDA = 0;
    // Block M; the rates as their edits hold them.
    int ComboBoxCOD_CONT = 0;
    std::string EditALIQPIS = "1,65";
    std::string EditALIQCOFINS = "7,60";
    std::string EditCOD_REC_PIS = "810902";
    std::string EditCOD_REC_COFINS = "217201";
    // Block C.
    std::string Edit_CFOP_ENTRADA = "1102";
    // Blocks and registers.
    bool REGISTRO_0120 = true;
    bool BLOCO_A = true;
    bool REGISTRO_A010 = true;
    bool BLOCO_C = true;
    bool REGISTRO_C010 = true;
    bool REGISTRO_C100 = true;
    bool REGISTRO_C170 = true;
    bool REGISTRO_C180 = true;
    bool BLOCO_M = true;
    bool REGISTRO_M200 = true;
    bool REGISTRO_M205 = true;
    bool REGISTRO_M210 = true;
    bool REGISTRO_M600 = true;
    bool REGISTRO_M605 = true;
    bool REGISTRO_M610 = true;

    // The file's values, `defaults` for keys it lacks (no file: all of them).
    void Load(const std::string& iniPath, const EpcSettings& defaults);
    // Every key.
    void Save(const std::string& iniPath) const;
    // Whether the file keeps a layout version of its own.
    static bool KeepsLayoutVersion(const std::string& iniPath);
};

// How a setting is kept.
enum class SettingKind { Text, Position, Rate, Flag };
struct EpcSettingRow {
    const char* key;
    SettingKind kind;
    std::string EpcSettings::*text = nullptr;  // Text and Rate
    int EpcSettings::*position = nullptr;
    bool EpcSettings::*flag = nullptr;
};
// The rows in the file's order.
std::span<const EpcSettingRow> EpcSettingRows();

// "FormSPED2.ini" in the program's folder.
std::string EpcSettingsFile(const std::string& basePath);

// A rate's edit text as a number, 0 when it reads as none.
double RateValue(const std::string& text);
// A rate as its edit shows it ("1,65").
std::string RateText(double value);

// The CST text a position of the PIS or Cofins list stands for ("" for the
// empty item and for none).
std::string CstPisText(int position);
std::string CstCofinsText(int position);

}  // namespace qk::sped::screens
