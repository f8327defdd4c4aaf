// The receipt printer's driver from the ESC/POS settings form's file.

#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"

namespace qk::invoicing {

void TDM_DFE::ApplyPosPrinterSettings() {
    const std::string s = "ConfigESCPOS";
    const IniFile ini(Ini(s));
    pos::TQkPosPrinter& d = QkPosPrinter1;
    // The port opens at the first print, not here: a receipt printer that is
    // off must not stop the fiscal action that only reads the settings.
    d.Desativar();
    const int model = ini.ReadInteger(s, "cbxModelo", 0);
    d.Modelo = model >= pos::ppTexto && model <= pos::ppExterno ? pos::TQkPosPrinterModelo(model) : pos::ppTexto;
    d.SetPorta(ini.ReadString(s, "cbxPorta", ""));
    d.LinhasBuffer = ini.ReadInteger(s, "seBuffer", 0);
    d.LinhasEntreCupons = ini.ReadInteger(s, "seLinhasPular", 0);
    d.EspacoEntreLinhas = ini.ReadInteger(s, "seEspacosLinhas", 0);
    d.ColunasFonteNormal = ini.ReadInteger(s, "seColunas", 48);
    d.ControlePorta = ini.ReadBool(s, "cbControlePorta", false);
    d.CortaPapel = ini.ReadBool(s, "cbCortarPapel", true);
    const int page = ini.ReadInteger(s, "cbxPagCodigo", d.PaginaDeCodigo);
    if (page >= pos::pcNone && page <= pos::pc1252) d.PaginaDeCodigo = pos::TQkPosPaginaCodigo(page);
    d.IgnorarTags = ini.ReadBool(s, "cbIgnorarTags", false);
    d.TraduzirTags = ini.ReadBool(s, "cbTraduzirTags", true);
    d.ArqLOG = ini.ReadString(s, "edPosPrinterLog", "");
    d.ConfigBarras.LarguraLinha = ini.ReadInteger(s, "seCodBarrasLargura", 1);
    d.ConfigBarras.Altura = ini.ReadInteger(s, "seCodBarrasAltura", 0);
    d.ConfigBarras.MostrarCodigo = ini.ReadBool(s, "cbHRI", false);
    d.ConfigQRCode.ErrorLevel = ini.ReadInteger(s, "seQRCodeErrorLevel", 0);
    d.ConfigQRCode.LarguraModulo = ini.ReadInteger(s, "seQRCodeLargMod", 4);
    d.ConfigQRCode.Tipo = ini.ReadInteger(s, "seQRCodeTipo", 2);
    d.ConfigLogo.IgnorarLogo = !ini.ReadBool(s, "cbEscPosImprimirLogo", true);
    d.ConfigLogo.FatorX = ini.ReadInteger(s, "seLogoFatorX", 1);
    d.ConfigLogo.FatorY = ini.ReadInteger(s, "seLogoFatorY", 1);
    d.ConfigLogo.KeyCode1 = ini.ReadInteger(s, "seLogoKC1", 32);
    d.ConfigLogo.KeyCode2 = ini.ReadInteger(s, "seLogoKC2", 32);
}

}  // namespace qk::invoicing
