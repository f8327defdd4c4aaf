#include "operations/PeripheralSettings.h"

#include <filesystem>
#include <vector>

#include "platform/text/Strings.h"

namespace qk::operations {

namespace {

using K = DeviceSetting;

using P = pos::TQkPosPrinter;
using V = SettingValue;

constexpr DeviceSetting kPosPrinter[] = {
    {K::Index, "cbxModelo", "Modelo", 0, "", 0, 9999, [](P& d, const V& v) {
         d.Modelo = v.number >= pos::ppTexto && v.number <= pos::ppExterno ? pos::TQkPosPrinterModelo(v.number)
                                                                            : pos::ppTexto;
     }},
    {K::Text, "cbxPorta", "Porta", 0, "", 0, 9999, [](P& d, const V& v) { d.SetPorta(v.text); }},
    {K::Integer, "seBuffer", "Linhas Buffer", 0, "", 0, 9999, [](P& d, const V& v) { d.LinhasBuffer = v.number; }},
    {K::Integer, "seLinhasPular", "Linhas Pular", 0, "", 0, 9999,
     [](P& d, const V& v) { d.LinhasEntreCupons = v.number; }},
    {K::Integer, "seEspacosLinhas", "Espaço entre Linhas", 0, "", 0, 255,
     [](P& d, const V& v) { d.EspacoEntreLinhas = v.number; }},
    {K::Integer, "seColunas", "Colunas", 48, "", 0, 999, [](P& d, const V& v) { d.ColunasFonteNormal = v.number; }},
    {K::Boolean, "cbControlePorta", "Controle Porta", 0, "", 0, 1,
     [](P& d, const V& v) { d.ControlePorta = v.number != 0; }},
    {K::Boolean, "cbCortarPapel", "Cortar Papel", 1, "", 0, 1, [](P& d, const V& v) { d.CortaPapel = v.number != 0; }},
    {K::Index, "cbxPagCodigo", "Pág.Código", pos::pc850, "", 0, 9999, [](P& d, const V& v) {
         if (v.number >= pos::pcNone && v.number <= pos::pc1252) d.PaginaDeCodigo = pos::TQkPosPaginaCodigo(v.number);
     }},
    {K::Boolean, "cbIgnorarTags", "Ignorar Tags", 0, "", 0, 1, [](P& d, const V& v) { d.IgnorarTags = v.number != 0; }},
    {K::Boolean, "cbTraduzirTags", "Traduzir Tags", 1, "", 0, 1,
     [](P& d, const V& v) { d.TraduzirTags = v.number != 0; }},
    {K::Edit, "edPosPrinterLog", "Arq.Log", 0, "", 0, 9999, [](P& d, const V& v) { d.ArqLOG = v.text; }},
    {K::Integer, "seCodBarrasLargura", "Largura Barras", 1, "", 0, 99,
     [](P& d, const V& v) { d.ConfigBarras.LarguraLinha = v.number; }},
    {K::Integer, "seCodBarrasAltura", "Altura Barras", 0, "", 0, 999,
     [](P& d, const V& v) { d.ConfigBarras.Altura = v.number; }},
    {K::Boolean, "cbHRI", "Exibe Número", 0, "", 0, 1,
     [](P& d, const V& v) { d.ConfigBarras.MostrarCodigo = v.number != 0; }},
    {K::Integer, "seQRCodeTipo", "QRCode Tipo", 2, "", 0, 99, [](P& d, const V& v) { d.ConfigQRCode.Tipo = v.number; }},
    {K::Integer, "seQRCodeLargMod", "QRCode Largura Módulo", 4, "", 0, 99,
     [](P& d, const V& v) { d.ConfigQRCode.LarguraModulo = v.number; }},
    {K::Integer, "seQRCodeErrorLevel", "QRCode Error Level", 0, "", 0, 99,
     [](P& d, const V& v) { d.ConfigQRCode.ErrorLevel = v.number; }},
    {K::Boolean, "cbEscPosImprimirLogo", "Imprimir Logo", 1, "", 0, 1,
     [](P& d, const V& v) { d.ConfigLogo.IgnorarLogo = v.number == 0; }},
    {K::Integer, "seLogoFatorX", "Logo Fator X", 1, "", 0, 99, [](P& d, const V& v) { d.ConfigLogo.FatorX = v.number; }},
    {K::Integer, "seLogoFatorY", "Logo Fator Y", 1, "", 0, 99, [](P& d, const V& v) { d.ConfigLogo.FatorY = v.number; }},
    {K::Integer, "seLogoKC1", "Logo KC1", 32, "", 0, 255, [](P& d, const V& v) { d.ConfigLogo.KeyCode1 = v.number; }},
    {K::Integer, "seLogoKC2", "Logo KC2", 32, "", 0, 255, [](P& d, const V& v) { d.ConfigLogo.KeyCode2 = v.number; }},
    // kept for the receipt screen; it sets nothing in the driver
    {K::Boolean, "CheckBoxNFCE_ESCPOS_CONFIRMA", "Confirmar Impressão ?", 0, "", 0, 1, nullptr},
};

// The port is kept as typed: its place in the list changes from one machine to another.
constexpr DeviceSetting kScale[] = {
    {K::Index, "cmbBalanca", "Balanca", 0, ""},
    {K::Text, "cmbPortaSerial", "Porta Serial", 0, "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|/dev/ttyS0|/dev/ttyS1|/dev/ttyUSB0|/dev/ttyUSB1"},
    {K::Index, "cmbBaudRate", "Baud rate", 6, "110|300|600|1200|2400|4800|9600|14400|19200|38400|56000|57600"},
    {K::Index, "cmbDataBits", "Data Bits", 3, "5|6|7|8"},
    {K::Index, "cmbParity", "Parity", 0, "none|odd|even|mark|space"},
    {K::Index, "cmbStopBits", "Stop Bits", 0, "s1|s1,5|s2|"},
    {K::Index, "cmbHandShaking", "Handshaking", 0, "Nenhum|XON/XOFF|RTS/CTS|DTR/DSR"},
    {K::Edit, "edLog", "Arq.Log:", 0, ""},
    {K::Boolean, "chbMonitorar", "Monitorar a Balança", 0, ""},
    {K::Integer, "edtTimeOut", "TimeOut", 2000, "", 0, 9999},
};

const DeviceSetting& Row(std::span<const DeviceSetting> rows, std::string_view name) {
    for (const DeviceSetting& s : rows)
        if (name == s.name) return s;
    throw std::logic_error("configuração sem linha: " + std::string(name));
}

std::vector<std::string> Items(const DeviceSetting& s) { return Split(s.items, '|'); }

// The entry at index, or "" outside the list.
std::string Entry(const DeviceSetting& s, int index) {
    const auto items = Items(s);
    return index >= 0 && index < int(items.size()) ? items[std::size_t(index)] : std::string();
}

int Number(const std::string& text, int fallback) {
    return !text.empty() && IsDigits(text) && text.size() < 10 ? std::stoi(text) : fallback;
}

}  // namespace

std::span<const DeviceSetting> PosPrinterSettings() { return kPosPrinter; }
std::span<const DeviceSetting> ScaleSettings() { return kScale; }

SettingValue ReadSetting(const IniFile& ini, const std::string& section, const DeviceSetting& s) {
    SettingValue v;
    switch (s.kind) {
        case K::Index:
        case K::Integer: v.number = ini.ReadInteger(section, s.name, s.firstUse); break;
        case K::Boolean: v.number = ini.ReadBool(section, s.name, s.firstUse != 0) ? 1 : 0; break;
        case K::Text:
        case K::Edit: v.text = ini.ReadString(section, s.name, ""); break;
    }
    return v;
}

void ApplyPosPrinterSettings(const IniFile& ini, pos::TQkPosPrinter& printer) {
    printer.Desativar();
    for (const DeviceSetting& s : kPosPrinter)
        if (s.toPrinter) s.toPrinter(printer, ReadSetting(ini, "ConfigESCPOS", s));
}

std::vector<std::string> SettingItems(std::span<const DeviceSetting> rows, std::string_view name) {
    return Items(Row(rows, name));
}

void ApplyScaleSettings(const std::string& configBalFile, scale::TQkBAL& bal) {
    bal.Device.Porta.clear();
    if (!std::filesystem::exists(configBalFile)) return;
    const IniFile ini(configBalFile);
    const std::string section = "ConfigBAL";
    auto value = [&](const char* name) { return ReadSetting(ini, section, Row(kScale, name)); };
    bal.Desativar();
    const int model = value("cmbBalanca").number;
    bal.Modelo = model >= 0 && model < scale::kModelCount ? scale::TQkBALModelo(model) : scale::balNenhum;
    serial::SerialParams& line = bal.Device.Params;
    const int handshake = value("cmbHandShaking").number;
    line.SetHandShake(handshake >= 0 && handshake <= serial::hsDTR_DSR ? serial::TQkHandShake(handshake) : serial::hsNenhum);
    const int parity = value("cmbParity").number;
    line.Parity = parity >= 0 && parity <= serial::pSpace ? serial::TQkSerialParity(parity) : serial::pNone;
    const int stop = value("cmbStopBits").number;
    line.Stop = stop >= 0 && stop <= serial::s2 ? serial::TQkSerialStop(stop) : serial::s1;
    line.Data = Number(Entry(Row(kScale, "cmbDataBits"), value("cmbDataBits").number), 8);
    line.Baud = Number(Entry(Row(kScale, "cmbBaudRate"), value("cmbBaudRate").number), 9600);
    bal.Device.Porta = value("cmbPortaSerial").text;
    bal.ArqLOG = value("edLog").text;
    bal.SetMonitorarBalanca(value("chbMonitorar").number != 0);
}

}  // namespace qk::operations
