#pragma once
// The receipt-printer driver: the receipts write lines with formatting tags
// into its buffer; printing translates the tags into the command set of the
// printer model, converts the text to the printer's code page and sends the
// bytes, built whole first, to the port.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pos/PosPort.h"

namespace qk::pos {

enum TQkPosPrinterModelo : std::uint8_t {
    ppTexto,
    ppEscPosEpson,
    ppEscBematech,
    ppEscDaruma,
    ppEscVox,
    ppEscDiebold,
    ppEscEpsonP2,
    ppCustomPos,
    ppEscPosStar,
    ppEscZJiang,
    ppEscGPrinter,
    ppEscDatecs,
    ppExterno
};
// The names the settings form lists, in the enumeration's order.
const std::vector<std::string>& ModelNames();

enum TQkPosPaginaCodigo : std::uint8_t { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };
const std::vector<std::string>& CodePageNames();

struct TQkPosConfigBarras {
    bool MostrarCodigo = false;
    int LarguraLinha = 1;
    int Altura = 0;
};

struct TQkPosConfigQRCode {
    int Tipo = 2;
    int LarguraModulo = 4;
    int ErrorLevel = 0;
};

struct TQkPosConfigLogo {
    bool IgnorarLogo = false;
    int KeyCode1 = 32;
    int KeyCode2 = 32;
    int FatorX = 1;
    int FatorY = 1;
};

class TQkPosPrinter {
public:
    TQkPosPrinter();
    ~TQkPosPrinter();
    TQkPosPrinter(const TQkPosPrinter&) = delete;
    TQkPosPrinter& operator=(const TQkPosPrinter&) = delete;

    TQkPosPrinterModelo Modelo = ppTexto;
    const std::string& Porta() const { return porta_; }
    // Trimmed; an active printer is deactivated first.
    void SetPorta(const std::string& porta);
    // The serial line's parameters when the port is a /dev/tty* device.
    serial::SerialParams Device;
    int LinhasBuffer = 0;
    int LinhasEntreCupons = 0;
    int EspacoEntreLinhas = 0;
    int ColunasFonteNormal = 48;
    // On: the port opens for each print and closes after it.
    bool ControlePorta = false;
    bool CortaPapel = true;
    TQkPosPaginaCodigo PaginaDeCodigo = pc850;
    bool IgnorarTags = false;  // tags print as text
    bool TraduzirTags = true;  // off: tags are dropped
    std::string ArqLOG;
    int TimeOutMs = 3000;
    TQkPosConfigBarras ConfigBarras;
    TQkPosConfigQRCode ConfigQRCode;
    TQkPosConfigLogo ConfigLogo;

    // The receipt's lines; each entry prints as one or more lines.
    std::vector<std::string> Buffer;

    int ColunasFonteCondensada() const;
    int ColunasFonteExpandida() const;
    int Colunas() const { return ColunasFonteNormal; }
    // Tags the model cannot print ("<mp>" for page mode, ...).
    std::vector<std::string> TagsNaoSuportadas() const;
    // Height in dots of `lines` text lines.
    int CalcularAlturaTexto(int lines) const;
    // Height in dots of the QR symbol of text; "QRCode muito grande" from 600
    // characters on.
    int CalcularAlturaQRCodeAlfaNumerico(const std::string& text) const;
    // The page-mode region command for a rectangle in dots.
    std::string ConfigurarRegiaoModoPagina(int left, int top, int width, int height) const;

    // A document's own text made safe for the buffer: what looks like a tag
    // prints as text.
    static std::string TextoLiteral(std::string_view text);

    bool Ativo() const { return ativo_; }
    // Checks the port and, unless ControlePorta, opens it.
    void Ativar();
    void Desativar();

    // The buffer (then `extra`), translated, sent `copias` times; the
    // buffer is emptied after a print that went out.
    void Imprimir(const std::string& extra = {}, bool pulaLinha = false, bool decodificarTags = true,
                  bool codificarPagina = true, int copias = 1);
    // The bytes of one copy of the buffer.
    std::string Traduzir(const std::vector<std::string>& lines, bool decodificarTags = true,
                         bool codificarPagina = true) const;

private:
    std::string porta_;
    bool ativo_ = false;
    std::unique_ptr<PosPort> port_;
};

}  // namespace qk::pos
