/*
 * Translates receipt lines with markup tags into the byte stream of the chosen printer model and
 * sends it to a port. Two tables, one of models and one of code pages, decide which commands are
 * allowed and how text is converted. Imprimir gathers the buffered lines, has Traduzir build the
 * complete stream, opens a port if none is held, writes the copies and then empties Buffer. In
 * Traduzir, plain text collects until a tag, a line break or the end of the line, and only that
 * text passes through the Converter, so command bytes are never altered by it.
 */
#include "platform/pos/PosPrinter.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <stdexcept>

#include <iconv.h>
#include <qrencode.h>

#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::pos {

namespace {

// What each model speaks. ppEscPosEpson is the reference: its commands are
// those of the published ESC/POS manual. The other ESC models are taken as
// its emulations; where a row differs from it, the difference is a guess
// that no published reference here confirms (marked "unverified").
struct ModelRow {
    TQkPosPrinterModelo model;
    const char* name;
    bool escpos;     // false: plain text, tags stripped
    bool nativeQr;   // false: the QR goes as a raster image (GS v 0)
    bool pageMode;   // ESC L / ESC W / FF
    int condensed;   // condensed columns per 48 normal ones
};

const ModelRow kModels[] = {
    {ppTexto, "Texto", false, false, false, 48},
    {ppEscPosEpson, "EscPosEpson", true, true, true, 64},
    {ppEscBematech, "EscBematech", true, true, true, 64},
    {ppEscDaruma, "EscDaruma", true, true, true, 64},
    {ppEscVox, "EscVox", true, true, true, 64},
    {ppEscDiebold, "EscDiebold", true, false, false, 64},  // unverified: QR and page mode
    {ppEscEpsonP2, "EscEpsonP2", true, true, true, 64},
    {ppCustomPos, "CustomPos", true, true, true, 64},
    {ppEscPosStar, "EscPosStar", true, true, true, 64},  // unverified: the Star emulation's QR
    {ppEscZJiang, "EscZJiang", true, true, false, 64},   // unverified: page mode
    {ppEscGPrinter, "EscGPrinter", true, true, false, 64},  // unverified: page mode
    {ppEscDatecs, "EscDatecs", true, false, false, 64},  // unverified: QR and page mode
    {ppExterno, "Externo", true, true, true, 64},
};

// A model absent from the table gets the first row, plain text, which sends no printer commands.
const ModelRow& Row(TQkPosPrinterModelo m) {
    for (const ModelRow& r : kModels)
        if (r.model == m) return r;
    return kModels[0];
}

// A row must keep both sides in step: iconv names the encoding the bytes are written in, and escT
// selects the matching table in the printer. A mismatch would print wrong accented letters.
struct CodePageRow {
    TQkPosPaginaCodigo page;
    const char* name;
    const char* iconv;  // null: no conversion
    int escT;           // ESC t n; -1: none
};

const CodePageRow kCodePages[] = {
    {pcNone, "pcNone", nullptr, -1},    {pc437, "pc437", "CP437", 0},   {pc850, "pc850", "CP850", 2},
    {pc852, "pc852", "CP852", 18},      {pc860, "pc860", "CP860", 3},   {pcUTF8, "pcUTF8", nullptr, -1},
    {pc1252, "pc1252", "CP1252", 16},
};

// An unlisted page falls back to pcNone, which means accents are removed when conversion is on.
const CodePageRow& Page(TQkPosPaginaCodigo p) {
    for (const CodePageRow& r : kCodePages)
        if (r.page == p) return r;
    return kCodePages[0];
}

constexpr char ESC = 0x1B, GS = 0x1D, FS = 0x1C;
constexpr char kLiteral = 0x01;  // makes the next character plain text

// Appending byte by byte keeps zero bytes, which many commands contain and which would end a
// string built from a C literal.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += char(x);
    return s;
}

// Tags with parameters between an opening and a closing tag.
const char* const kParamTags[] = {"qrcode_tipo", "qrcode_error", "qrcode_largura", "qrcode", "mp_regiao"};

// The simple tags of the reference model: tag -> command. Those that depend
// on the settings are built by the translator.
const std::map<std::string, std::string>& EpsonTags() {
    // Size tags share one GS ! byte, so "<a>" after "<e>" replaces double width with double
    // height, and either closing tag returns to normal size. "</fn>" resets font, size, bold,
    // underline and inverse, but leaves the alignment as it was.
    static const std::map<std::string, std::string> tags = {
        {"<n>", Bytes({ESC, 'E', 1})},      {"</n>", Bytes({ESC, 'E', 0})},
        {"<e>", Bytes({GS, '!', 0x10})},    {"</e>", Bytes({GS, '!', 0})},
        {"<a>", Bytes({GS, '!', 0x01})},    {"</a>", Bytes({GS, '!', 0})},
        {"<c>", Bytes({ESC, 'M', 1})},      {"</c>", Bytes({ESC, 'M', 0})},
        {"<s>", Bytes({ESC, '-', 1})},      {"</s>", Bytes({ESC, '-', 0})},
        {"<i>", Bytes({GS, 'B', 1})},       {"</i>", Bytes({GS, 'B', 0})},
        {"</fn>", Bytes({ESC, 'M', 0, GS, '!', 0, ESC, 'E', 0, ESC, '-', 0, GS, 'B', 0})},
        {"</ae>", Bytes({ESC, 'a', 0})},    {"</ce>", Bytes({ESC, 'a', 1})},
        {"</ad>", Bytes({ESC, 'a', 2})},    {"<mp>", Bytes({ESC, 'L'})},
        {"</mp>", Bytes({0x0C})},           {"</corte_total>", Bytes({GS, 'V', 0})},
        {"</corte_parcial>", Bytes({GS, 'V', 1})},
    };
    return tags;
}

// Tags built from the settings, also known to the plain-text model.
const char* const kSettingTags[] = {"</zera>", "</logo>", "</linha_simples>", "</linha_dupla>", "</pular_linhas>",
                                    "</corte>"};

// The match is exact, including case; a tag not found here is printed as text.
bool IsKnownTag(const std::string& tag) {
    if (EpsonTags().count(tag)) return true;
    return std::find(std::begin(kSettingTags), std::end(kSettingTags), tag) != std::end(kSettingTags);
}

// Low byte first, as the ESC/POS commands expect: 576 is 0x0240 and becomes 40 02.
std::string Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// Converts UTF-8 text in one of three ways: through iconv for a page that names an encoding, by
// removing accents for pcNone, or unchanged for pcUTF8 and whenever conversion is disabled.
class Converter {
public:
    explicit Converter(const CodePageRow& page, bool enabled) : page_(page) {
        if (enabled && page.iconv) {
            // With //TRANSLIT, iconv may substitute a similar character for one that the page
            // lacks before giving up on it.
            cd_ = ::iconv_open((std::string(page.iconv) + "//TRANSLIT").c_str(), "UTF-8");
            if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("Página de código não disponível: ") + page.iconv);
        }
        removeAccents_ = enabled && page.page == pcNone;
    }
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd_);
    }
    // Two copies would close the same iconv descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string operator()(const std::string& text) const {
        if (removeAccents_) return RemoveAccents(text);
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return text;
        std::string out;
        // iconv takes a pointer to non-const input, hence the working copy.
        std::string in = text;
        char* src = in.data();
        std::size_t left = in.size();
        char buffer[1024];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t rc = ::iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, std::size_t(dst - buffer));
            // E2BIG only means that the buffer is full: its content has been appended, and the
            // loop continues with the rest of the input.
            if (rc == std::size_t(-1) && errno != E2BIG) {
                // A character the code page lacks, or broken UTF-8: one "?".
                out += '?';
                // Steps over the lead byte, then over the continuation bytes (10xxxxxx), so a
                // rejected four-byte character gives one "?" and not four.
                ++src;
                --left;
                while (left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) ++src, --left;
            }
        }
        return out;
    }

private:
    const CodePageRow& page_;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    bool removeAccents_ = false;
};

struct QrSymbol {
    int width = 0;  // modules
    std::vector<bool> dark;
};

QrSymbol EncodeQr(const std::string& text, int errorLevel) {
    // Levels outside 0 to 3 are pulled to the nearest end: below 0 gives L, above 3 gives H.
    const QRecLevel level = errorLevel <= 0 ? QR_ECLEVEL_L : errorLevel == 1 ? QR_ECLEVEL_M
                            : errorLevel == 2 ? QR_ECLEVEL_Q : QR_ECLEVEL_H;
    // Version 0 lets the library pick the smallest symbol that holds the data. The length is
    // passed explicitly, so the text need not end at a zero byte.
    QRcode* code = QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, level);
    if (!code) throw std::runtime_error("QRCode muito grande");
    QrSymbol s;
    s.width = code->width;
    s.dark.resize(std::size_t(code->width) * code->width);
    // libqrencode keeps several flags in each module's byte; only the lowest bit says whether it
    // is dark.
    for (std::size_t i = 0; i < s.dark.size(); ++i) s.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return s;
}

}  // namespace

// Names come in table order and are built once, on the first call.
const std::vector<std::string>& ModelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ModelRow& r : kModels) v.emplace_back(r.name);
        return v;
    }();
    return names;
}

const std::vector<std::string>& CodePageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const CodePageRow& r : kCodePages) v.emplace_back(r.name);
        return v;
    }();
    return names;
}

TQkPosPrinter::TQkPosPrinter() = default;
TQkPosPrinter::~TQkPosPrinter() = default;

void TQkPosPrinter::SetPorta(const std::string& porta) {
    // An open port belongs to the old name, so it is closed before the name changes; the next
    // print opens the new one.
    if (ativo_) Desativar();
    porta_ = Trim(porta);
}

int TQkPosPrinter::ColunasFonteCondensada() const {
    // Multiplying before dividing keeps the integer result exact for more widths: 42 normal
    // columns give 42 * 64 / 48 = 56, whereas 64 / 48 first would give 1.
    return ColunasFonteNormal * Row(Modelo).condensed / 48;
}

int TQkPosPrinter::ColunasFonteExpandida() const { return ColunasFonteNormal / 2; }

// A model without native QR does not list "<qrcode>" as long as it speaks ESC/POS, because
// Traduzir draws the symbol as an image for it.
std::vector<std::string> TQkPosPrinter::TagsNaoSuportadas() const {
    const ModelRow& r = Row(Modelo);
    std::vector<std::string> tags;
    if (!r.pageMode) tags.insert(tags.end(), {"<mp>", "</mp>"});
    if (!r.escpos) tags.insert(tags.end(), {"</logo>", "</corte>", "</corte_total>", "<qrcode>"});
    return tags;
}

int TQkPosPrinter::CalcularAlturaTexto(int lines) const {
    // A spacing of 0 stands for the default and counts as 60, so three lines take 3 * (60 + 2) =
    // 186; with a spacing of 30 they take 96.
    return lines * ((EspacoEntreLinhas == 0 ? 60 : EspacoEntreLinhas) + 2);
}

int TQkPosPrinter::CalcularAlturaQRCodeAlfaNumerico(const std::string& text) const {
    if (text.size() >= 600) throw std::runtime_error("QRCode muito grande");
    // Encodes the text to learn its real size: a symbol 21 modules wide at 4 dots per module gives
    // 84. The quiet zone is not counted, and "<qrcode_largura>" or "<qrcode_error>" tags in the
    // lines have no effect here.
    return EncodeQr(text, ConfigQRCode.ErrorLevel).width * std::max(1, ConfigQRCode.LarguraModulo);
}

// Builds the tag that Traduzir later parses, with the four numbers in the order it reads them:
// left, top, width, height.
std::string TQkPosPrinter::ConfigurarRegiaoModoPagina(int left, int top, int width, int height) const {
    return "<mp_regiao>" + std::to_string(left) + ";" + std::to_string(top) + ";" + std::to_string(width) + ";" +
           std::to_string(height) + "</mp_regiao>";
}

// Guards data that may contain "<" from being read as markup. Marks already in the text are
// dropped, so the data cannot bring its own; ">" needs none, because a tag can only start at "<".
std::string TQkPosPrinter::TextoLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == kLiteral) continue;
        if (c == '<') out += kLiteral;
        out += c;
    }
    return out;
}

std::string TQkPosPrinter::Traduzir(const std::vector<std::string>& lines, bool decodificarTags,
                                    bool codificarPagina) const {
    const ModelRow& model = Row(Modelo);
    const CodePageRow& page = Page(PaginaDeCodigo);
    const Converter convert(page, codificarPagina);
    // With TraduzirTags off, tags are still recognised and removed, but no command is sent. With
    // tagsAsText they are not recognised at all and print as written.
    const bool commands = model.escpos && decodificarTags && !IgnorarTags && TraduzirTags;
    const bool tagsAsText = IgnorarTags || !decodificarTags;
    std::string out;
    // Follows the font in force, across lines too, so that rules are drawn at the right width.
    bool condensed = false;
    // Start from the settings for each call; QR parameter tags change them for the symbols that
    // follow, not in ConfigQRCode.
    int qrModel = ConfigQRCode.Tipo, qrModule = ConfigQRCode.LarguraModulo, qrError = ConfigQRCode.ErrorLevel;

    auto init = [&] {
        // The reset comes first because it would undo the code page and line spacing chosen after
        // it. It also returns to the normal font, hence condensed = false.
        std::string s = Bytes({ESC, '@'});
        if (page.escT >= 0) s += Bytes({ESC, 't', page.escT});
        s += EspacoEntreLinhas > 0 ? Bytes({ESC, '3', std::min(255, EspacoEntreLinhas)}) : Bytes({ESC, '2'});
        condensed = false;
        return s;
    };
    auto rule = [&](char c) {
        return std::string(std::size_t(condensed ? ColunasFonteCondensada() : ColunasFonteNormal), c) + "\n";
    };
    auto qr = [&](const std::string& data) {
        if (!model.nativeQr) {
            const QrSymbol s = EncodeQr(data, qrError);
            const int scale = std::max(1, qrModule), quiet = 4;
            // The margin of 4 modules on each side is part of the image. For 21 modules at scale
            // 4: dots = (21 + 8) * 4 = 116, and rowBytes = 123 / 8 = 15, rounded up to hold the
            // last 4 dots.
            const int dots = (s.width + 2 * quiet) * scale, rowBytes = (dots + 7) / 8;
            std::string r = Bytes({GS, 'v', '0', 0}) + Le16(rowBytes) + Le16(dots);
            for (int y = 0; y < dots; ++y) {
                std::string row(std::size_t(rowBytes), '\0');
                for (int x = 0; x < dots; ++x) {
                    // Maps a dot back to its module; margins fall outside 0 to width - 1 and stay
                    // white. At scale 4, x = 16 is the first dot of module 0.
                    const int mx = x / scale - quiet, my = y / scale - quiet;
                    // The leftmost dot of a byte is its highest bit: x = 16 sets 0x80 in byte 2.
                    if (mx >= 0 && my >= 0 && mx < s.width && my < s.width && s.dark[std::size_t(my * s.width + mx)])
                        row[std::size_t(x / 8)] = char(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
                }
                r += row;
            }
            return r + "\n";
        }
        // The length covers the three bytes "1P0" as well as the data: 300 bytes give 303, sent as
        // 2F 01.
        const int len = int(data.size()) + 3;
        // Model, module size and error level are set first, then the data is stored, and the last
        // command prints what was stored. Clamping keeps values from tags within what the commands
        // accept.
        return Bytes({GS, '(', 'k', 4, 0, '1', 'A', 48 + std::clamp(qrModel, 1, 2), 0}) +
               Bytes({GS, '(', 'k', 3, 0, '1', 'C', std::clamp(qrModule, 1, 16)}) +
               Bytes({GS, '(', 'k', 3, 0, '1', 'E', 48 + std::clamp(qrError, 0, 3)}) +
               Bytes({GS, '(', 'k'}) + Le16(len) + "1P0" + data + Bytes({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
    };
    auto setting = [&](const std::string& tag) -> std::string {
        if (tag == "</zera>") return init();
        if (tag == "</logo>") {
            if (ConfigLogo.IgnorarLogo) return {};
            // Bit 0 doubles the width and bit 1 the height, so both factors above 1 give 3; larger
            // factors have no further effect.
            const int m = (ConfigLogo.FatorX > 1 ? 1 : 0) | (ConfigLogo.FatorY > 1 ? 2 : 0);
            return Bytes({FS, 'p', 1, m});
        }
        if (tag == "</linha_simples>") return rule('-');
        if (tag == "</linha_dupla>") return rule('=');
        if (tag == "</pular_linhas>") return Bytes({ESC, 'd', std::clamp(LinhasEntreCupons, 0, 255)});
        // Feeds paper before the partial cut so that the last lines are past the cutter.
        if (tag == "</corte>") return Bytes({ESC, 'd', std::clamp(LinhasEntreCupons, 0, 255), GS, 'V', 1});
        return {};
    };

    if (commands) out += init();
    for (const std::string& line : lines) {
        std::string text;  // plain text waiting for conversion
        // Must run before a command is appended to out, or the command would overtake the text
        // written ahead of it.
        auto flush = [&] {
            out += convert(text);
            text.clear();
        };
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == kLiteral) {
                // The marked character is taken as it is, even "<"; a mark at the very end of a
                // line is dropped.
                if (i + 1 < line.size()) text += line[++i];
                continue;
            }
            // Text with CR LF endings therefore yields single line feeds.
            if (c == '\r') continue;
            if (c == '<' && !tagsAsText) {
                // Takes everything up to the next ">". In "a < b <n>" the first candidate is "< b
                // <n>", which is no known tag, so only that "<" becomes text and the scan still
                // finds "<n>" later.
                const std::size_t end = line.find('>', i);
                if (end != std::string::npos) {
                    const std::string tag = line.substr(i, end - i + 1);
                    const std::string name = tag.substr(1, tag.size() - 2);
                    if (std::find(std::begin(kParamTags), std::end(kParamTags), name) != std::end(kParamTags)) {
                        const std::string close = "</" + name + ">";
                        // The closing tag has to be in the same line; without it the opening tag
                        // is printed as text.
                        const std::size_t stop = line.find(close, end + 1);
                        if (stop != std::string::npos) {
                            const std::string value = line.substr(end + 1, stop - end - 1);
                            // Lands on the last character of the closing tag, since the loop then
                            // adds one.
                            i = stop + close.size() - 1;
                            flush();
                            if (name == "qrcode") {
                                // QR data goes in unconverted, so the symbol holds the caller's
                                // own bytes; a plain-text model prints the value as converted text
                                // instead.
                                if (commands) out += qr(value);
                                else if (!model.escpos) out += convert(value);
                            } else if (name == "qrcode_tipo") {
                                // atoi gives 0 for text that is not a number, and the qr step
                                // later raises that to the lowest valid type.
                                qrModel = std::atoi(value.c_str());
                            } else if (name == "qrcode_largura") {
                                qrModule = std::atoi(value.c_str());
                            } else if (name == "qrcode_error") {
                                qrError = std::atoi(value.c_str());
                            } else if (name == "mp_regiao" && commands && model.pageMode) {
                                const auto v = Split(value, ';');
                                // Missing numbers count as 0. "0;0;576;300" sends 00 00 00 00 40
                                // 02 2C 01 after ESC W.
                                auto n = [&](std::size_t k) { return k < v.size() ? std::atoi(v[k].c_str()) : 0; };
                                out += Bytes({ESC, 'W'}) + Le16(n(0)) + Le16(n(1)) + Le16(n(2)) + Le16(n(3));
                            }
                            continue;
                        }
                    }
                    if (IsKnownTag(tag)) {
                        flush();
                        if (commands) {
                            if (tag == "<c>") condensed = true;
                            if (tag == "</c>" || tag == "</fn>") condensed = false;
                            auto it = EpsonTags().find(tag);
                            if (it != EpsonTags().end()) {
                                // Without page mode the two tags are dropped and the text between
                                // them prints in the normal flow.
                                if (model.pageMode || (tag != "<mp>" && tag != "</mp>")) out += it->second;
                            } else {
                                out += setting(tag);
                            }
                        } else if (!model.escpos && (tag == "</linha_simples>" || tag == "</linha_dupla>")) {
                            // Plain-text models have no commands, but rules are only characters,
                            // so they are still drawn, at normal width.
                            out += rule(tag == "</linha_dupla>" ? '=' : '-');
                        }
                        i = end;
                        continue;
                    }
                }
            }
            if (c == '\n') {
                // Converts the text so far, so that the line feed itself stays out of the
                // conversion.
                flush();
                out += '\n';
                continue;
            }
            text += c;
        }
        flush();
        // Ends every element of lines with a line feed, even one that holds only tags.
        out += '\n';
    }
    return out;
}

void TQkPosPrinter::Ativar() {
    if (ativo_) return;
    CheckPort(porta_);
    // With ControlePorta set, no port is held open; Imprimir then opens one for each call. If
    // opening throws, ativo_ stays false and a later call tries again.
    if (!ControlePorta) port_ = OpenPort(porta_, Device, TimeOutMs);
    ativo_ = true;
}

void TQkPosPrinter::Desativar() {
    port_.reset();
    ativo_ = false;
}

void TQkPosPrinter::Imprimir(const std::string& extra, bool pulaLinha, bool decodificarTags, bool codificarPagina,
                             int copias) {
    // A copy, so the extra text and the feed tag do not end up in Buffer if printing fails.
    std::vector<std::string> lines = Buffer;
    if (!extra.empty()) lines.push_back(extra);
    if (pulaLinha) lines.emplace_back("</pular_linhas>");
    // The receipt is whole before anything goes out.
    const std::string bytes = Traduzir(lines, decodificarTags, codificarPagina);
    if (!ativo_) Ativar();
    // Keeps a port opened just for this call alive until the function returns, after all the
    // copies.
    std::unique_ptr<PosPort> once;
    PosPort* port = port_.get();
    if (!port) {
        once = OpenPort(porta_, Device, TimeOutMs);
        port = once.get();
    }
    // A count of 0 or less still prints one copy.
    for (int i = 0; i < std::max(1, copias); ++i) port->Write(bytes, TimeOutMs);
    if (!ArqLOG.empty()) {
        // A log that cannot be opened does not stop the print: the stream then ignores what is
        // written to it.
        std::ofstream log(ArqLOG, std::ios::app | std::ios::binary);
        log << "-- " << FormatDateTime("dd/mm/yyyy hh:nn:ss", DateTime::Now()) << " " << porta_ << " "
            << std::max(1, copias) << " cópia(s), " << bytes.size() << " bytes\n";
        // Logs the lines with their tags, not the translated bytes.
        for (const std::string& l : lines) log << l << "\n";
    }
    // Reached only when all copies were written; after an exception the lines remain, and a retry
    // prints the receipt from its beginning.
    Buffer.clear();
}

}  // namespace qk::pos
