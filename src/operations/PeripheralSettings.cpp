/*
 * Describes the settings of the receipt printer and of the scale as two constant tables and
 * applies a settings file to the drivers through them. ReadSetting turns one row and one file into
 * a SettingValue, and both apply functions are built on it. The printer rows carry their own
 * setter, so applying them is a loop over the table, while the scale rows have none and are looked
 * up by key, one by one. Both ways deactivate the device before its properties change, though a
 * missing scale file ends the work before that.
 */
#include "operations/PeripheralSettings.h"

#include <filesystem>
#include <vector>

#include "platform/text/Strings.h"

namespace qk::operations {

namespace {

using K = DeviceSetting;
using ST = SettingType;

using P = pos::TQkPosPrinter;
using V = SettingValue;

// Each row gives its kind, then key, storage type and default, then caption, combo entries, range
// and setter. The setters are lambdas that capture nothing, since toPrinter is a plain function
// pointer, and they do not clamp to the range given beside them.
constexpr DeviceSetting kPosPrinter[] = {
    {K::Index, {"cbxModelo", ST::Integer, 0}, "Modelo", "", 0, 9999, [](P& d, const V& v) {
         // The stored index is cast straight to the enum, so it is checked first: a value below
         // ppTexto or above ppExterno, such as 9999, selects ppTexto.
         d.Modelo = v.number >= pos::ppTexto && v.number <= pos::ppExterno ? pos::TQkPosPrinterModelo(v.number)
                                                                            : pos::ppTexto;
     }},
    {K::Text, {"cbxPorta", ST::Text, 0}, "Porta", "", 0, 9999, [](P& d, const V& v) { d.SetPorta(v.text); }},
    {K::Integer, {"seBuffer", ST::Integer, 0}, "Linhas Buffer", "", 0, 9999, [](P& d, const V& v) { d.LinhasBuffer = v.number; }},
    {K::Integer, {"seLinhasPular", ST::Integer, 0}, "Linhas Pular", "", 0, 9999,
     [](P& d, const V& v) { d.LinhasEntreCupons = v.number; }},
    {K::Integer, {"seEspacosLinhas", ST::Integer, 0}, "Espaço entre Linhas", "", 0, 255,
     [](P& d, const V& v) { d.EspacoEntreLinhas = v.number; }},
    {K::Integer, {"seColunas", ST::Integer, 48}, "Colunas", "", 0, 999, [](P& d, const V& v) { d.ColunasFonteNormal = v.number; }},
    {K::Boolean, {"cbControlePorta", ST::Bool, 0}, "Controle Porta", "", 0, 1,
     [](P& d, const V& v) { d.ControlePorta = v.number != 0; }},
    {K::Boolean, {"cbCortarPapel", ST::Bool, 1}, "Cortar Papel", "", 0, 1, [](P& d, const V& v) { d.CortaPapel = v.number != 0; }},
    {K::Index, {"cbxPagCodigo", ST::Integer, pos::pc850}, "Pág.Código", "", 0, 9999, [](P& d, const V& v) {
         // An index outside the enum sets nothing here, so the driver keeps the code page it
         // already had, unlike the model above, which falls back to a fixed value.
         if (v.number >= pos::pcNone && v.number <= pos::pc1252) d.PaginaDeCodigo = pos::TQkPosPaginaCodigo(v.number);
     }},
    {K::Boolean, {"cbIgnorarTags", ST::Bool, 0}, "Ignorar Tags", "", 0, 1, [](P& d, const V& v) { d.IgnorarTags = v.number != 0; }},
    {K::Boolean, {"cbTraduzirTags", ST::Bool, 1}, "Traduzir Tags", "", 0, 1,
     [](P& d, const V& v) { d.TraduzirTags = v.number != 0; }},
    {K::Edit, {"edPosPrinterLog", ST::Text, 0}, "Arq.Log", "", 0, 9999, [](P& d, const V& v) { d.ArqLOG = v.text; }},
    {K::Integer, {"seCodBarrasLargura", ST::Integer, 1}, "Largura Barras", "", 0, 99,
     [](P& d, const V& v) { d.ConfigBarras.LarguraLinha = v.number; }},
    {K::Integer, {"seCodBarrasAltura", ST::Integer, 0}, "Altura Barras", "", 0, 999,
     [](P& d, const V& v) { d.ConfigBarras.Altura = v.number; }},
    {K::Boolean, {"cbHRI", ST::Bool, 0}, "Exibe Número", "", 0, 1,
     [](P& d, const V& v) { d.ConfigBarras.MostrarCodigo = v.number != 0; }},
    {K::Integer, {"seQRCodeTipo", ST::Integer, 2}, "QRCode Tipo", "", 0, 99, [](P& d, const V& v) { d.ConfigQRCode.Tipo = v.number; }},
    {K::Integer, {"seQRCodeLargMod", ST::Integer, 4}, "QRCode Largura Módulo", "", 0, 99,
     [](P& d, const V& v) { d.ConfigQRCode.LarguraModulo = v.number; }},
    {K::Integer, {"seQRCodeErrorLevel", ST::Integer, 0}, "QRCode Error Level", "", 0, 99,
     [](P& d, const V& v) { d.ConfigQRCode.ErrorLevel = v.number; }},
    {K::Boolean, {"cbEscPosImprimirLogo", ST::Bool, 1}, "Imprimir Logo", "", 0, 1,
     [](P& d, const V& v) { d.ConfigLogo.IgnorarLogo = v.number == 0; }},
    {K::Integer, {"seLogoFatorX", ST::Integer, 1}, "Logo Fator X", "", 0, 99, [](P& d, const V& v) { d.ConfigLogo.FatorX = v.number; }},
    {K::Integer, {"seLogoFatorY", ST::Integer, 1}, "Logo Fator Y", "", 0, 99, [](P& d, const V& v) { d.ConfigLogo.FatorY = v.number; }},
    {K::Integer, {"seLogoKC1", ST::Integer, 32}, "Logo KC1", "", 0, 255, [](P& d, const V& v) { d.ConfigLogo.KeyCode1 = v.number; }},
    {K::Integer, {"seLogoKC2", ST::Integer, 32}, "Logo KC2", "", 0, 255, [](P& d, const V& v) { d.ConfigLogo.KeyCode2 = v.number; }},
    // kept for the receipt screen; it sets nothing in the driver
    {K::Boolean, {"CheckBoxNFCE_ESCPOS_CONFIRMA", ST::Bool, 0}, "Confirmar Impressão ?", "", 0, 1, nullptr},
};

// The port is kept as typed: its place in the list changes from one machine to another.
constexpr DeviceSetting kScale[] = {
    {K::Index, {"cmbBalanca", ST::Integer, 0}, "Balanca", ""},
    {K::Text, {"cmbPortaSerial", ST::Text, 0}, "Porta Serial", "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|/dev/ttyS0|/dev/ttyS1|/dev/ttyUSB0|/dev/ttyUSB1"},
    {K::Index, {"cmbBaudRate", ST::Integer, 6}, "Baud rate", "110|300|600|1200|2400|4800|9600|14400|19200|38400|56000|57600"},
    {K::Index, {"cmbDataBits", ST::Integer, 3}, "Data Bits", "5|6|7|8"},
    {K::Index, {"cmbParity", ST::Integer, 0}, "Parity", "none|odd|even|mark|space"},
    {K::Index, {"cmbStopBits", ST::Integer, 0}, "Stop Bits", "s1|s1,5|s2|"},
    {K::Index, {"cmbHandShaking", ST::Integer, 0}, "Handshaking", "Nenhum|XON/XOFF|RTS/CTS|DTR/DSR"},
    {K::Edit, {"edLog", ST::Text, 0}, "Arq.Log:", ""},
    {K::Boolean, {"chbMonitorar", ST::Bool, 0}, "Monitorar a Balança", ""},
    {K::Integer, {"edtTimeOut", ST::Integer, 2000}, "TimeOut", "", 0, 9999},
};

// Each key is kept as its control's kind asks.
constexpr bool StoredAsTheirControls(std::span<const DeviceSetting> rows) {
    for (const DeviceSetting& s : rows) {
        // Index and Integer rows share the integer type; Text and Edit rows, the two kinds left,
        // must be text.
        const ST type = s.kind == K::Boolean                             ? ST::Bool
                        : s.kind == K::Index || s.kind == K::Integer ? ST::Integer
                                                                     : ST::Text;
        if (s.row.type != type) return false;
    }
    return true;
}
// Checked while compiling, because ReadSetting chooses the member it fills by the storage type
// while the setters read the one that suits the control. A check box declared as text, for
// instance, would always reach its setter as 0.
static_assert(StoredAsTheirControls(kPosPrinter) && StoredAsTheirControls(kScale));

// Finds a row by its key. The reference points into the caller's table, so it lives as long as
// that table.
const DeviceSetting& Row(std::span<const DeviceSetting> rows, std::string_view name) {
    for (const DeviceSetting& s : rows)
        if (name == s.row.key) return s;
    // The keys come from code and not from the user, so an unknown one is a programming error and
    // raises logic_error instead of falling back to a default.
    throw std::logic_error("configuração sem linha: " + std::string(name));
}

std::vector<std::string> Items(const DeviceSetting& s) { return Split(s.items, '|'); }

// The entry at index, or "" outside the list.
std::string Entry(const DeviceSetting& s, int index) {
    // The row's entries are split again on each call, and the chosen one is returned as a copy.
    const auto items = Items(s);
    return index >= 0 && index < int(items.size()) ? items[std::size_t(index)] : std::string();
}

int Number(const std::string& text, int fallback) {
    // Fewer than ten digits keeps the value at 999999999 at most, which fits an int, so std::stoi
    // cannot overflow. Empty text or text that is not all digits gives the fallback.
    return !text.empty() && IsDigits(text) && text.size() < 10 ? std::stoi(text) : fallback;
}

}  // namespace

// The spans look into constants of static storage, so callers may keep them for the life of the
// program.
std::span<const DeviceSetting> PosPrinterSettings() { return kPosPrinter; }
std::span<const DeviceSetting> ScaleSettings() { return kScale; }

SettingValue ReadSetting(const IniFile& ini, const std::string& section, const DeviceSetting& s) {
    // Opens the section with this single row as its whole schema, which gives the lookup below the
    // row's own type and default.
    const Settings file(ini, section, std::span(&s.row, 1));
    SettingValue v;
    switch (s.row.type) {
        case ST::Integer: v.number = file.Integer(s.row.key); break;
        // A Boolean travels as 0 or 1 in number, which is why the setters compare number with 0.
        case ST::Bool: v.number = file.Bool(s.row.key) ? 1 : 0; break;
        default: v.text = file.Text(s.row.key); break;
    }
    return v;
}

void ApplyPosPrinterSettings(const IniFile& ini, pos::TQkPosPrinter& printer) {
    printer.Desativar();
    // Rows are applied in table order. Those without a setter, such as the print confirmation, are
    // skipped because a null function pointer cannot be called.
    for (const DeviceSetting& s : kPosPrinter)
        if (s.toPrinter) s.toPrinter(printer, ReadSetting(ini, "ConfigESCPOS", s));
}

std::vector<std::string> SettingItems(std::span<const DeviceSetting> rows, std::string_view name) {
    return Items(Row(rows, name));
}

void ApplyScaleSettings(const std::string& configBalFile, scale::TQkBAL& bal) {
    // Cleared before the file is looked for, so that without a file the scale ends with no port
    // instead of the one from an earlier call; its other properties then stay untouched.
    bal.Device.Porta.clear();
    if (!std::filesystem::exists(configBalFile)) return;
    const IniFile ini(configBalFile);
    const std::string section = "ConfigBAL";
    // Each read goes through Row, so a key that is not in kScale raises logic_error instead of
    // reading as 0.
    auto value = [&](const char* name) { return ReadSetting(ini, section, Row(kScale, name)); };
    bal.Desativar();
    const int model = value("cmbBalanca").number;
    // The combo index is the enum value itself, so the order of the entries matters. Here and in
    // the three settings below, an index out of range gives the neutral or first value.
    bal.Modelo = model >= 0 && model < scale::kModelCount ? scale::TQkBALModelo(model) : scale::balNenhum;
    serial::SerialParams& line = bal.Device.Params;
    const int handshake = value("cmbHandShaking").number;
    line.SetHandShake(handshake >= 0 && handshake <= serial::hsDTR_DSR ? serial::TQkHandShake(handshake) : serial::hsNenhum);
    const int parity = value("cmbParity").number;
    line.Parity = parity >= 0 && parity <= serial::pSpace ? serial::TQkSerialParity(parity) : serial::pNone;
    const int stop = value("cmbStopBits").number;
    line.Stop = stop >= 0 && stop <= serial::s2 ? serial::TQkSerialStop(stop) : serial::s1;
    // The file holds the position in the list and not the number of bits: the default index 3
    // gives the entry "8" and so 8, and index 2 gives 7. Reordering the entries would change the
    // meaning of files already saved.
    line.Data = Number(Entry(Row(kScale, "cmbDataBits"), value("cmbDataBits").number), 8);
    // The default index 6 gives "9600". Index 12 is past the last entry, so Entry returns an empty
    // text and Number falls back to 9600.
    line.Baud = Number(Entry(Row(kScale, "cmbBaudRate"), value("cmbBaudRate").number), 9600);
    bal.Device.Porta = value("cmbPortaSerial").text;
    bal.ArqLOG = value("edLog").text;
    // Monitoring is set last, when the model, line, port and log are already in place.
    bal.SetMonitorarBalanca(value("chbMonitorar").number != 0);
}

}  // namespace qk::operations
