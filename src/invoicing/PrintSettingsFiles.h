#pragma once
#include "platform/ini/Settings.h"

namespace qk::invoicing {

// The keys of ConfigDANFe.ini and ConfigDANFCe.ini (one section each, named
// as the file), read by the fiscal module before each print and bound by the
// print settings forms.
using ST = SettingType;

inline constexpr SettingRow kDanfeFile[] = {
    {"fspeMargemInf", ST::Float, 8},
    {"fspeMargemSup", ST::Float, 8},
    {"fspeMargemDir", ST::Float, 5},
    {"fspeMargemEsq", ST::Float, 6},
    {"cbxMostrarPreview", ST::Bool, 1},
    {"rgTipoFonte", ST::Integer, 0},
    {"speAlturaCampos", ST::Integer, 30},
    {"speFonteCampos", ST::Integer, 10},
    {"speFonteEndereco", ST::Integer, 10},
    {"speFonteRazao", ST::Integer, 12},
    {"speLargCodProd", ST::Integer, 40},
    {"rgNfeTpImp", ST::Integer, 0},
    {"rgLocalCanhoto", ST::Integer, 0},
    {"cbxExibeResumo", ST::Bool, 1},
    {"cbxImpressoraNFe", ST::Text},
    {"edtQtdeCopiaNFe", ST::Integer, 1},
    {"cbxExibirEAN", ST::Bool, 0},
    {"cbxExibirCampoFatura", ST::Bool, 1},
    {"cbxImpDetEspNFe", ST::Bool, 1},
    {"cbxExibirInfAdicProduto", ST::Bool, 1},
    {"cbxImpDocsReferenciados", ST::Bool, 1},
    {"cbxExibirLogoEmCima", ST::Bool, 0},
    {"cbxImpValLiq", ST::Bool, 0},
    {"cbxQuebrarLinhasDetalhesItens", ST::Bool, 1},
    {"cbxImprimirNomeFantasia", ST::Bool, 1},
    {"edtLogoTipoNFe", ST::Text},
    // kept by hand in the file; the form has no control for them
    {"cbxMostraStatus", ST::Bool, 0},
    {"cbxExpandirLogo", ST::Bool, 0},
};

inline constexpr SettingRow kDanfceFile[] = {
    {"rgModeloDANFeNFCE", ST::Integer, 0},
    {"cbxImprimirLogoLateralNFCe", ST::Bool, 0},
    {"cbxImprimirItem1LinhaNFCe", ST::Bool, 0},
    {"cbxImprimirDescAcresItemNFCe", ST::Bool, 1},
    {"cbxImprimirQRCodeLateralNFCe", ST::Bool, 0},
    // a receipt file without margins prints on the A4's; its form first shows 10
    {"fspeMargemInf", ST::Float, 8},
    {"fspeMargemSup", ST::Float, 8},
    {"fspeMargemDir", ST::Float, 5},
    {"fspeMargemEsq", ST::Float, 6},
    {"cbxMostrarPreview", ST::Bool, 1},
    {"cbxImpressoraNFCe", ST::Text},
    {"edtQtdeCopiaNFCe", ST::Integer, 1},
    {"rgTipoFonte", ST::Integer, 0},
    {"cbxImprimirNomeFantasia", ST::Bool, 1},
    {"cbxExibirEAN", ST::Bool, 0},
    {"cbxImpDetEspNFe", ST::Bool, 1},
    {"cbxExibirInfAdicProduto", ST::Bool, 1},
    {"cbxQuebrarLinhasDetalhesItens", ST::Bool, 1},
    {"cbxImpValLiq", ST::Bool, 0},
    {"edtLogotipoNFCe", ST::Text},
    {"cbxMostraStatus", ST::Bool, 0},
    {"cbxExpandirLogo", ST::Bool, 0},
};

// ConfigEmailDanfe: the e-mail that carries a note. A file without a text
// sends these; its form first shows fuller ones.
inline constexpr SettingRow kEmailDanfeFile[] = {
    {"edtEmailAssuntoNFe", ST::Text, 0, "Enviando NF-e..."},
    {"mmEmailMsgNFe", ST::Text, 0, "Falta configurar o texto..."},  // memo escapes
    {"CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE", ST::Bool, 0},
};

}  // namespace qk::invoicing
