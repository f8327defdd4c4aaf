#pragma once
// The factory of a bank's layout class, and the CNAB 240 records a class
// writes: declared once as its table, laid over the base records with the
// slots the class itself overrides, whichever class the factory builds.

#include "boleto/Banco.h"
#include "boleto/banks/FamiliaBradesco400.h"
#include "boleto/banks/FamiliaSantander400.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

namespace qk::boleto {

namespace layout {

// One record a bank writes: its rows laid over a base record's.
struct Camada240 {
    std::span<const RemessaField> base;
    std::span<const RemessaField> campos{};
    std::string_view nome{}; // the record's name where it is not its place's
    bool maiusculas = false; // letters a to z upper-cased
};

// A bank class's CNAB 240 records, each the base's where the class declares
// no rows: `static const layout::Registros240 kRegistros240;` in the class,
// defined `constexpr` where the factory builds it (a class derived from a
// bank takes its parent's table, and the factory checks it against the
// derived class's own slots).
struct Registros240 {
    Camada240 headerArquivo{cnab240::kFileHeader};
    Camada240 headerLote{cnab240::kLotHeader};
    Camada240 p{cnab240::kSegmentP};
    Camada240 q{cnab240::kSegmentQ};
    Camada240 r{cnab240::kSegmentR};
    // the segments after R a title may write; `SegmentoS240DoTitulo` chooses one
    std::span<const Camada240> s{};
    Camada240 trailerLote{cnab240::kLotTrailer};
    Camada240 trailerArquivo{cnab240::kFileTrailer};
};

// One CNAB 400 record a bank writes: its rows laid over a base record's (none: the record is its rows).
struct Camada400 {
    std::span<const RemessaField> base{};
    std::span<const RemessaField> campos{};
    std::string_view nome{}; // the record's name where it is not its place's ("header", "detalhe", "trailer")
    bool maiusculas = true;  // letters a to z upper-cased
    int tamanho = 400;       // its places, where fewer (BRB's header)
};
// A record a title writes: where `quando` holds (none: always), `vezes` times (none: once), the
// rows reading `Remessa::linha` from `linha` by `passo` (a message line, a group of NF-e).
struct Registro400 {
    Camada400 registro;
    bool (*quando)(const Remessa&) = nullptr;
    std::size_t (*vezes)(const Remessa&) = nullptr;
    std::size_t passo = 1, linha = 0;
};
// A bank class's CNAB 400 records: its header, the records of a title in the order written (its
// detail first) and its trailer: `static const layout::Registros400 kRegistros400;` in the class,
// defined `constexpr` in the file of its factory row. A base is a record every bank shares
// (cnab/Cnab400.h) or a family's (Bradesco's detail, Santander's detail and message: banks/Familia*400.h).
struct Registros400 {
    Camada400 header{cnab400::kHeader};
    std::span<const Registro400> titulo{};
    Camada400 trailer{cnab400::kTrailer};
};

// The base message record "2" after a title's detail, for a title of two message lines or more.
inline constexpr Registro400 kMensagemDoTitulo400{
    .registro = {.base = cnab400::kMensagem, .nome = "mensagem", .maiusculas = false},
    .quando = [](const Remessa& r) { return r.titulo->Mensagem.size() >= 2; }};
// The NF-e records "4" of a title, three NF-e each.
inline constexpr Registro400 kNFeDoTitulo400{
    .registro = {.base = cnab400::kNFe, .nome = "NF-e", .maiusculas = false},
    .vezes = [](const Remessa& r) { return (r.titulo->ListaDadosNFe.size() + 2) / 3; },
    .passo = 3};

namespace detail {
// The places of a table's records; a segment after R is kS plus its index.
enum Papel : int { kHeaderArquivo, kHeaderLote, kP, kQ, kR, kTrailerLote, kTrailerArquivo, kS };
constexpr const Camada240& CamadaDe(const Registros240& t, int papel) {
    switch (papel) {
    case kHeaderArquivo: return t.headerArquivo;
    case kHeaderLote: return t.headerLote;
    case kP: return t.p;
    case kQ: return t.q;
    case kR: return t.r;
    case kTrailerLote: return t.trailerLote;
    case kTrailerArquivo: return t.trailerArquivo;
    default: return t.s[static_cast<std::size_t>(papel - kS)];
    }
}

// The base record of a place: what a bank's rows there lie over (a segment
// after R, one of its own as Y-52 too, over the frame of segment S).
constexpr std::span<const RemessaField> BaseDoLugar(int papel) {
    switch (papel) {
    case kHeaderArquivo: return cnab240::kFileHeader;
    case kHeaderLote: return cnab240::kLotHeader;
    case kP: return cnab240::kSegmentP;
    case kQ: return cnab240::kSegmentQ;
    case kR: return cnab240::kSegmentR;
    case kTrailerLote: return cnab240::kLotTrailer;
    case kTrailerArquivo: return cnab240::kFileTrailer;
    default: return cnab240::kSegmentS;
    }
}
constexpr bool MesmaForma(const RemessaField& a, const RemessaField& b) {
    return a.name == b.name && a.pos == b.pos && a.size == b.size && a.kind == b.kind && a.constant == b.constant &&
           a.decimals == b.decimals && a.ganchos == b.ganchos && a.propria == b.propria && a.cedente == b.cedente &&
           a.segundo == b.segundo && a.primeiros == b.primeiros && a.seCouber == b.seCouber;
}
constexpr bool MesmaLinha(const RemessaField& a, const RemessaField& b) {
    return MesmaForma(a, b) && a.text == b.text && a.amount == b.amount && a.date == b.date;
}
// Where a table's base is not its place's base record (rows laid already, a
// full record of the bank's, another record): codigo 6 and the first row that
// differs in its shape, else in what it writes (a frame of its own); a base row
// the table's base lacks: 7; codigo 0: it is the base.
constexpr FalhaDePorta FalhaDaBase(std::span<const RemessaField> base, std::span<const RemessaField> certa) {
    for (const bool forma : {true, false})
        for (std::size_t i = 0; i < base.size(); ++i)
            if (i >= certa.size() || !(forma ? MesmaForma(base[i], certa[i]) : MesmaLinha(base[i], certa[i])))
                return {6, base[i].pos, NomeDoCampo(base[i].name)};
    if (base.size() < certa.size()) return {7, certa[base.size()].pos, NomeDoCampo(certa[base.size()].name)};
    return {};
}
constexpr FalhaDePorta FalhaDaBase(std::span<const RemessaField> base, int papel) {
    return FalhaDaBase(base, BaseDoLugar(papel));
}
// Instantiated only for a fault, so that the compiler names it:
// BaseAlheia<codigo, posição, registro, campo>.
template <int Codigo, int Pos, NomeDoCampo Registro, NomeDoCampo Campo>
consteval void BaseAlheia() {
    static_assert(Codigo == 0, "a table's record lies over its place's base record (layout::cnab240), "
                               "its own rows in `campos` (FalhaDaBase says which row differs)");
}

// The record at `Lugar` of the table of `Bank`, laid for that class: a base
// that is not the place's base record, or a row that breaks a field's door for
// the slots `Bank` overrides, does not compile, naming record, field and position.
template <class Bank, int Lugar, NomeDoCampo Nome>
struct Deitado {
    static constexpr const Camada240& c = CamadaDe(Bank::kRegistros240, Lugar);
    static constexpr auto campos = Sobrepor<detail::OverlaySize(c.base, c.campos)>(c.base, c.campos);
    static_assert(Tiles(campos, 240), "the rows must tile the record");
    static constexpr auto falhas = FalhasDePorta(c.base, c.campos, SlotsDoBanco<Bank>());
    static constexpr FalhaDePorta base = FalhaDaBase(c.base, Lugar);
    static constexpr bool aceito = (BaseAlheia<base.codigo, base.pos, Nome, base.campo>(), RecusaPortas<falhas, Nome>(), true);
    static constexpr std::string_view nome = c.nome.empty() ? std::string_view(Nome.texto) : c.nome;
    static constexpr RemessaRecord registro{nome, 240, campos, c.maiusculas};
};
template <class Bank, int Lugar, NomeDoCampo Nome>
constexpr const RemessaRecord& Registro() {
    static_assert(Deitado<Bank, Lugar, Nome>::aceito);
    return Deitado<Bank, Lugar, Nome>::registro;
}

template <class Bank>
concept TemRegistros240 = requires { Bank::kRegistros240; };

// Whether `Bank` leaves the record getters to the base, which returns the
// base records, or the factory's class, which returns its table's.
template <class Bank>
inline constexpr bool kGettersDaBase =
    std::is_same_v<decltype(&Bank::SegmentoP240), decltype(&TQkBancoClass::SegmentoP240)> &&
    std::is_same_v<decltype(&Bank::SegmentoQ240), decltype(&TQkBancoClass::SegmentoQ240)> &&
    std::is_same_v<decltype(&Bank::SegmentoR240), decltype(&TQkBancoClass::SegmentoR240)> &&
    std::is_same_v<decltype(&Bank::SegmentoS240), decltype(&TQkBancoClass::SegmentoS240)> &&
    std::is_same_v<decltype(&Bank::HeaderArquivo240), decltype(&TQkBancoClass::HeaderArquivo240)> &&
    std::is_same_v<decltype(&Bank::HeaderLote240), decltype(&TQkBancoClass::HeaderLote240)> &&
    std::is_same_v<decltype(&Bank::TrailerLote240), decltype(&TQkBancoClass::TrailerLote240)> &&
    std::is_same_v<decltype(&Bank::TrailerArquivo240), decltype(&TQkBancoClass::TrailerArquivo240)>;

// The layout class the factory builds for a class with a table: its records
// are the table's, laid for that class.
template <class Bank>
class ComRegistros240 final : public Bank {
    static constexpr const Registros240& kTabela = Bank::kRegistros240;
    static_assert(kGettersDaBase<Bank>, "a class with a table returns its records from it (kRegistros240)");

    template <std::size_t... I>
    static constexpr std::array<const RemessaRecord*, sizeof...(I)> SegmentosS(std::index_sequence<I...>) {
        return {&Registro<Bank, kS + static_cast<int>(I), "segmento S">()...};
    }
    static constexpr auto kSegmentosS = SegmentosS(std::make_index_sequence<kTabela.s.size()>());

public:
    using Bank::Bank;
    const RemessaRecord& HeaderArquivo240() const override {
        return Registro<Bank, kHeaderArquivo, "header de arquivo">();
    }
    const RemessaRecord& HeaderLote240() const override { return Registro<Bank, kHeaderLote, "header de lote">(); }
    const RemessaRecord& SegmentoP240() const override { return Registro<Bank, kP, "segmento P">(); }
    const RemessaRecord& SegmentoQ240() const override { return Registro<Bank, kQ, "segmento Q">(); }
    const RemessaRecord& SegmentoR240() const override { return Registro<Bank, kR, "segmento R">(); }
    const RemessaRecord* SegmentoS240(const TQkTitulo& t) const override {
        const int i = this->SegmentoS240DoTitulo(t);
        return i >= 0 && static_cast<std::size_t>(i) < kSegmentosS.size() ? kSegmentosS[static_cast<std::size_t>(i)]
                                                                           : nullptr;
    }
    const RemessaRecord& TrailerLote240() const override {
        return Registro<Bank, kTrailerLote, "trailer de lote">();
    }
    const RemessaRecord& TrailerArquivo240() const override {
        return Registro<Bank, kTrailerArquivo, "trailer de arquivo">();
    }
};

static_assert(static_cast<int>(DoCedente::Posto) - static_cast<int>(DoCedente::CodigoCedente) ==
                  static_cast<int>(CampoBanco::Posto),
              "the settings a row carries are in the order of CampoBanco");
// The row's fields, where it carries the beneficiary's (one or two), each at the fewest places so far
// (a row written, or one a return reader compares).
template <class W, class R>
constexpr void Menor(LargurasNosRegistros& l, const Field<W, R>& f) {
    for (const DoCedente c : {f.cedente, f.segundo}) {
        if ((c == DoCedente::DigitoConta || c == DoCedente::ContaEDigito) && f.kind != Kind::Text) l.digitoSemX = true;
        if (c == DoCedente::DigitoAgencia && f.kind != Kind::Text) l.digitoAgenciaSemX = true;
        if (c == DoCedente::DigitoConta || c == DoCedente::DigitoAgencia) continue;
        const int n = LugaresDe(f, c);
        if (n == 0) continue;
        const bool conta = c == DoCedente::Conta || c == DoCedente::ContaEDigito;
        if (conta && (l.conta == 0 || n < l.conta)) {
            l.conta = n;
            l.contaComDigito = c == DoCedente::ContaEDigito;
        }
        if (c == DoCedente::Agencia && (l.agencia == 0 || n < l.agencia)) l.agencia = n;
        if (c >= DoCedente::CodigoCedente) {
            int& campo = l.campos[static_cast<int>(c) - static_cast<int>(DoCedente::CodigoCedente)];
            if (campo == 0 || n < campo) campo = n;
        }
    }
}
template <class Camada>
constexpr void Menor(LargurasNosRegistros& l, const Camada& c) {
    for (const RemessaField& f : c.campos) Menor(l, f);
    for (const RemessaField& b : c.base)
        if (!Covered(b, c.campos)) Menor(l, b);
}
} // namespace detail

// The fewest places the rows of a layout's records carry the beneficiary's account and agency in.
template <class... Rows>
constexpr LargurasNosRegistros NosRegistros(const Rows&... registros) {
    LargurasNosRegistros l;
    (..., [&] {
        for (const RemessaField& f : registros) detail::Menor(l, f);
    }());
    return l;
}
// The same for the CNAB 240 records of `Bank`'s table, laid over the base's; none for a class without one.
template <class Bank>
constexpr LargurasNosRegistros NosRegistros240() {
    LargurasNosRegistros l;
    if constexpr (detail::TemRegistros240<Bank>) {
        const Registros240& t = Bank::kRegistros240;
        for (const Camada240* c :
             {&t.headerArquivo, &t.headerLote, &t.p, &t.q, &t.r, &t.trailerLote, &t.trailerArquivo})
            detail::Menor(l, *c);
        for (const Camada240& c : t.s) detail::Menor(l, c);
    }
    return l;
}

namespace detail {
template <class Bank>
concept TemRegistros400 = requires { Bank::kRegistros400; };

// The CNAB 400 places: the header, the trailer and a title's records (`kTitulo400`), each of these of
// the place its name says: the detail (its place's name, or none), the message, the NF-e, or a record
// of the bank's own, which lies over no base.
enum Lugar400 : int { kHeader400, kTrailer400, kTitulo400, kDetalhe400, kMensagem400, kNFe400, kProprio400 };
constexpr int LugarDoTitulo400(std::string_view nome) {
    if (nome.empty() || nome == "detalhe") return kDetalhe400;
    if (nome == "mensagem") return kMensagem400;
    if (nome == "NF-e") return kNFe400;
    return kProprio400;
}
// Where a record's base (none: its rows alone) is no base of its place, a record every bank shares
// there or a family's, as `FalhaDaBase` says it: the first row that differs from the nearest of them;
// at a place that has none, its first row.
constexpr FalhaDePorta FalhaDaBase400(std::span<const RemessaField> base, int lugar) {
    if (base.empty()) return {};
    FalhaDePorta falha{6, base.front().pos, NomeDoCampo(base.front().name)};
    bool alguma = false;
    const auto compara = [&](std::span<const RemessaField> certa) {
        const FalhaDePorta f = FalhaDaBase(base, certa);
        if (f.codigo == 0 || !alguma || f.pos > falha.pos) falha = f;
        alguma = true;
        return f.codigo == 0;
    };
    switch (lugar) {
    case kHeader400: compara(cnab400::kHeader); break;
    case kTrailer400: compara(cnab400::kTrailer); break;
    case kDetalhe400: compara(bradesco400::kDetalhe) || compara(santander400::kDetalhe); break;
    case kMensagem400: compara(cnab400::kMensagem) || compara(santander400::kMensagem); break;
    case kNFe400: compara(cnab400::kNFe); break;
    default: break;
    }
    return falha;
}
// Instantiated only for a fault, so that the compiler names it:
// BaseAlheia400<codigo, posição, registro, campo>.
template <int Codigo, int Pos, NomeDoCampo Registro, NomeDoCampo Campo>
consteval void BaseAlheia400() {
    static_assert(Codigo == 0, "a table's CNAB 400 record lies over a base record of its place "
                               "(cnab/Cnab400.h, a family's), its own rows in `campos` (FalhaDaBase400 says which row differs)");
}
template <const Registros400& T, int Lugar, std::size_t I>
constexpr const Camada400& Camada400De() {
    if constexpr (Lugar == kHeader400) return T.header;
    else if constexpr (Lugar == kTrailer400) return T.trailer;
    else return T.titulo[I].registro;
}
// The CNAB 400 record at `Lugar` (a title's: its index `I`) of the table `T`, laid: a base that is
// not one of its place does not compile, naming record, field and position.
template <const Registros400& T, int Lugar, std::size_t I = 0>
struct Deitado400 {
    static constexpr const Camada400& c = Camada400De<T, Lugar, I>();
    static constexpr auto campos = Sobrepor<detail::OverlaySize(c.base, c.campos)>(c.base, c.campos);
    static_assert(Tiles(campos, c.tamanho), "the rows must tile the record");
    static constexpr std::string_view nome = !c.nome.empty()       ? c.nome
                                             : Lugar == kHeader400  ? std::string_view("header")
                                             : Lugar == kTrailer400 ? std::string_view("trailer")
                                                                    : std::string_view("detalhe");
    static constexpr FalhaDePorta base = FalhaDaBase400(c.base, Lugar == kTitulo400 ? LugarDoTitulo400(c.nome) : Lugar);
    static constexpr bool aceito = (BaseAlheia400<base.codigo, base.pos, NomeDoCampo(nome), base.campo>(), true);
    static constexpr RemessaRecord registro{nome, c.tamanho, campos, c.maiusculas};
};
template <const Registros400& T, int Lugar, std::size_t I = 0>
constexpr const RemessaRecord* RegistroDeitado400() {
    static_assert(Deitado400<T, Lugar, I>::aceito);
    return &Deitado400<T, Lugar, I>::registro;
}
template <const Registros400& T, std::size_t... I>
constexpr auto Escritos400(std::index_sequence<I...>) {
    return std::array<Escrito400, sizeof...(I)>{Escrito400{RegistroDeitado400<T, kTitulo400, I>(), T.titulo[I].quando,
                                                           T.titulo[I].vezes, T.titulo[I].passo, T.titulo[I].linha}...};
}
template <const Registros400& T>
inline constexpr auto kEscritos400 = Escritos400<T>(std::make_index_sequence<T.titulo.size()>());
constexpr LargurasNosRegistros NosRegistros400(const Registros400& t) {
    LargurasNosRegistros l;
    Menor(l, t.header);
    for (const Registro400& e : t.titulo) Menor(l, e.registro);
    Menor(l, t.trailer);
    return l;
}
} // namespace detail

// A class's CNAB 400 table `T`, laid, with the widths its rows carry, derived once (a class derived
// from a bank shares its parent's): beside the table, which where the factory is built in another
// file, that file declares `extern template` and the table's file instantiates.
template <const Registros400& T>
constinit const Tabela400 kTabela400{detail::RegistroDeitado400<T, detail::kHeader400>(), detail::kEscritos400<T>,
                                     detail::RegistroDeitado400<T, detail::kTrailer400>(), detail::NosRegistros400(T)};

namespace detail {
template <class Layout>
constexpr const Tabela400* TabelaDe400() {
    if constexpr (TemRegistros400<Layout>) return &kTabela400<Layout::kRegistros400>;
    else return nullptr;
}
template <class Layout>
constexpr const LargurasNosRegistros* LargurasDe400() {
    if constexpr (TemRegistros400<Layout>) return &kTabela400<Layout::kRegistros400>.larguras;
    else return nullptr;
}
// The record writers a class with a CNAB 400 table leaves to the base, which writes its table's.
template <class Bank>
inline constexpr bool kCnab400DaBase =
    std::is_same_v<decltype(&Bank::GerarRegistroHeader400), decltype(&TQkBancoClass::GerarRegistroHeader400)> &&
    std::is_same_v<decltype(&Bank::GerarRegistroDetalhe400), decltype(&TQkBancoClass::GerarRegistroDetalhe400)> &&
    std::is_same_v<decltype(&Bank::GerarRegistroTrailler400), decltype(&TQkBancoClass::GerarRegistroTrailler400)>;

template <class Bank>
concept TemCampoLivre = requires { Bank::kCampoLivre; };
} // namespace detail
// The fewest places the free field of `Bank` (its `kCampoLivre`) carries each field of the
// beneficiary in: `forma` 0 every form it writes, 1 a short convênio's, 2 the printed boleto's, 3 the
// form only some carteiras write.
template <class Bank>
constexpr LargurasNosRegistros NoCampoLivre(int forma) {
    LargurasNosRegistros l;
    if constexpr (detail::TemCampoLivre<Bank>) {
        static_assert(Bank::kCampoLivre.porCarteira.empty() == (Bank::kCampoLivre.daCarteira == nullptr),
                      "a form only some carteiras write names those carteiras (daCarteira)");
        const CampoLivre& c = Bank::kCampoLivre;
        const std::span<const RemessaField> formas[] = {c.campos,        c.outro,  c.nossoNumero,
                                                        c.convenioCurto, c.boleto, c.porCarteira};
        for (std::size_t i = 0; i < std::size(formas); ++i)
            if (forma == 0 ? i < 3 : i == static_cast<std::size_t>(forma) + 2)
                for (const RemessaField& f : formas[i]) detail::Menor(l, f);
    }
    return l;
}

namespace detail {
template <class Bank>
concept TemHeaderRetorno400 = requires { Bank::kHeaderRetorno400; };
} // namespace detail
// The fewest places the rows of `Bank`'s CNAB 400 return header (its `kHeaderRetorno400`, the rows it
// lays over the common header) carry what its reader compares with the beneficiary's settings.
template <class Bank>
constexpr LargurasNosRegistros NoRetorno400() {
    LargurasNosRegistros l;
    if constexpr (detail::TemHeaderRetorno400<Bank>)
        for (const auto& f : Bank::kHeaderRetorno400) detail::Menor(l, f);
    return l;
}

namespace detail {
template <class Layout>
std::unique_ptr<TQkBancoClass> Constroi(const OrigemDoLayout& origem) {
    static_assert(!TemRegistros400<Layout> || kCnab400DaBase<Layout>,
                  "a class writes CNAB 400 records of its own through its table (kRegistros400), never an override");
    static_assert(kGettersDaBase<Layout>,
                  "a class writes CNAB 240 records of its own through its table (kRegistros240), never a getter");
    if constexpr (TemRegistros240<Layout>)
        return std::make_unique<ComRegistros240<Layout>>(origem);
    else
        return std::make_unique<Layout>(origem);
}
} // namespace detail

} // namespace layout

// The factory of a bank's layout class, for its row (`.make = &Fabrica<TQkBancoNome>`): a class with
// CNAB 240 records of its own (or its parent's) writes them laid for itself, and the widths the check
// reads are derived from them, its CNAB 400 table's, its free field's and its CNAB 400 return header's
// rows here, once for the class,
// where its table is visible (a table in another file than the row: `template const FabricaDoLayout
// Fabrica<TQkBancoNome>;` beside it, and the row's file the `extern template` of it).
template <class Layout>
constinit const FabricaDoLayout Fabrica{&layout::detail::Constroi<Layout>, layout::NosRegistros240<Layout>(),
                                         layout::detail::TemRegistros240<Layout>, layout::detail::TabelaDe400<Layout>(),
                                         layout::detail::LargurasDe400<Layout>(),
                                         layout::NoCampoLivre<Layout>(0), layout::NoCampoLivre<Layout>(1),
                                         layout::NoCampoLivre<Layout>(2), layout::NoCampoLivre<Layout>(3),
                                         layout::NoRetorno400<Layout>()};

} // namespace qk::boleto
