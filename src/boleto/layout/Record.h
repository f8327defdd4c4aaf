#pragma once
// A fixed-width record declared as rows: each field names its position, size,
// kind and where its value comes from (writing) or goes to (reading). One
// routine writes a record from its rows and one reads a line with them.

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qk::boleto::layout {

enum class Kind {
    Constant,    // the row's constant text, blank-filled
    Blanks,      // blanks
    Number,      // digits, zero-filled on the left; anything else, or too long, is refused
    NumberRight, // digits zero-filled on the right; anything else, or too long, is refused
    Exact,       // digits exactly the width, never filled: a shorter value names another number
    Text,        // text blank-filled on the right and cut at the width; control characters become blanks
    Date6,       // ddmmyy; the empty date is zeros
    Date8,       // ddmmyyyy; the empty date is zeros
    Amount,      // amount with `decimals` implied decimals, zero-filled; too long is refused
    Zeros,       // zeros
    Codes,       // reading: codes side by side, kept as the file's bytes (control characters as blanks)
                 // so each is cut at its own bytes and converted after (see CodigoEm)
};

// The bytes a written record's texts take: the program's UTF-8, or a file's
// CP1252 or plain letters (accents removed), converted field by field.
enum class TextBytes { Utf8, Cp1252, Plain };

// The beneficiary's field a written row carries, so the check of the bank's
// settings reads its width from the row itself: its agency or account, or a
// setting of the bank's needs table (in the order of `CampoBanco`). `DigitoConta`, `DigitoAgencia`: a
// check digit alone, which gives no width; a row of digits (any kind but `Text`) that carries it, alone or
// after its number, takes no "X".
enum class DoCedente : std::uint8_t {
    Nada, Agencia, Conta, ContaEDigito, DigitoConta, DigitoAgencia,
    CodigoCedente, Convenio, CodigoTransmissao, Modalidade, Operacao, Posto
};

// Writing reads values from W; reading writes them into R.
template <class W, class R = W>
struct Field {
    std::string_view name;
    int pos = 0; // 1-based
    int size = 0;
    Kind kind = Kind::Blanks;
    std::string_view constant{};
    int decimals = 2;
    std::string (*text)(const W&) = nullptr;
    Money (*amount)(const W&) = nullptr;
    DateTime (*date)(const W&) = nullptr;
    void (*readText)(R&, const std::string&) = nullptr;
    void (*readAmount)(R&, Money) = nullptr;
    void (*readDate)(R&, DateTime) = nullptr;
    // Writing: the slots of the bank layout the value comes from, one bit each
    // (`Gancho`), so a bank changes it by overriding one of them.
    std::uint32_t ganchos = 0;
    // A bank's row over a slot's base row, where the field's width, kind or
    // source is the bank's own layout (`Propria`).
    bool propria = false;
    DoCedente cedente = DoCedente::Nada;
    // A row that carries two of the beneficiary's fields: `cedente` in its first `primeiros` places,
    // `segundo` in the rest (`Leva2`).
    DoCedente segundo = DoCedente::Nada;
    std::uint8_t primeiros = 0;
    // The row carries `cedente` only where it fits, zeros else: no width of it (`LevaSeCouber`).
    bool seCouber = false;
};

// A base row whose value the slots `slots` of the bank layout give.
template <class F>
constexpr F Gancho(std::uint32_t slots, F f) {
    f.ganchos = slots;
    return f;
}
// A bank's row laid over a slot's base row: the field is the bank's own layout.
template <class F>
constexpr F Propria(F f) {
    f.propria = true;
    return f;
}

// A row that carries the beneficiary's `campo`, whole or refused.
template <class F>
constexpr F Leva(DoCedente campo, F f) {
    f.cedente = campo;
    return f;
}

// A row that carries the beneficiary's `campo` in its first `largura` places and `segundo` in the
// rest, each whole or refused (the agency and the code as one number).
template <class F>
constexpr F Leva2(DoCedente campo, int largura, DoCedente segundo, F f) {
    if (largura <= 0 || largura >= f.size) throw std::logic_error("the first field takes some of the row's places");
    f.cedente = campo;
    f.primeiros = static_cast<std::uint8_t>(largura);
    f.segundo = segundo;
    return f;
}
// A row that carries the beneficiary's `campo` only where it fits its places and zeros else, so
// it limits no width of it (a code only some of the beneficiaries have in so few digits).
template <class F>
constexpr F LevaSeCouber(DoCedente campo, F f) {
    f.cedente = campo;
    f.seCouber = true;
    return f;
}

// The places a row gives the beneficiary's `campo` (0: none, or only where it fits).
template <class F>
constexpr int LugaresDe(const F& f, DoCedente campo) {
    if (campo == DoCedente::Nada || f.seCouber) return 0;
    if (f.cedente == campo) return f.primeiros ? f.primeiros : f.size;
    if (f.segundo == campo) return f.size - f.primeiros;
    return 0;
}
// The places of the first of `rows` that carries the beneficiary's `campo` (0: none does), where
// another output writes the same field at the same width (the printed agency beside the barcode's).
template <class Rows>
constexpr int LarguraDe(const Rows& rows, DoCedente campo) {
    for (const auto& f : rows)
        if (const int n = LugaresDe(f, campo)) return n;
    return 0;
}

template <class W, class R = W>
struct Record {
    std::string_view name;
    int length = 400;
    std::span<const Field<W, R>> fields;
    bool upper = true;           // letters a to z upper-cased
    bool unreadableZero = false; // reading: an amount that is not digits reads 0 (the bank says so)
};

// A value a field cannot take, named by record and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class FieldTooLong : public FieldError {
public:
    FieldTooLong(std::string_view record, std::string_view field, int size, std::string_view value);
};
class FieldNotDigits : public FieldError {
public:
    FieldNotDigits(std::string_view record, std::string_view field, std::string_view value);
};
class FieldNotExact : public FieldError {
public:
    FieldNotExact(std::string_view record, std::string_view field, int size, std::string_view value);
};

// True when the rows follow one another from position 1 to the record's end;
// written records assert it at compile time.
template <class F, std::size_t N>
constexpr bool Tiles(const std::array<F, N>& rows, int length) {
    int at = 1;
    for (const F& f : rows) {
        if (f.pos != at) return false;
        at += f.size;
    }
    return at == length + 1;
}

namespace detail {
template <class F, class Rows>
constexpr bool Covered(const F& b, const Rows& rows) {
    for (const F& f : rows)
        if (f.pos < b.pos + b.size && b.pos < f.pos + f.size) return true;
    return false;
}
template <class Base, class Rows>
constexpr std::size_t OverlaySize(const Base& base, const Rows& rows) {
    std::size_t n = std::size(rows);
    for (const auto& b : base)
        if (!Covered(b, rows)) ++n;
    return n;
}
template <class F>
constexpr bool Over(const F& f, const F& b) {
    return f.pos < b.pos + b.size && b.pos < f.pos + f.size;
}
// A row that writes what it computes, not a constant, blanks or zeros.
template <class F>
constexpr bool Computed(const F& f) {
    return f.kind != Kind::Constant && f.kind != Kind::Blanks && f.kind != Kind::Zeros;
}
} // namespace detail

// What the bank overrides is not known: a record over rows that read no slot.
inline constexpr std::uint32_t kSemBanco = ~std::uint32_t{0};

// A name as a template argument, so that a refusal at compile time prints it.
struct NomeDoCampo {
    char texto[48]{};
    constexpr NomeDoCampo() = default;
    constexpr NomeDoCampo(std::string_view s) {
        for (std::size_t i = 0; i < s.size() && i + 1 < sizeof texto; ++i) texto[i] = s[i];
    }
    template <std::size_t N>
    constexpr NomeDoCampo(const char (&s)[N]) : NomeDoCampo(std::string_view(s, N - 1)) {}
};

// Where a bank's row breaks the one door of a field: each field has one door,
// the slot or the bank's own row. A row over a slot's field must be marked
// `Propria` (codigo 1), laid by its bank's class (2), not over a slot the
// class overrides (3), and, at the slot's own position and width, write a
// constant (4: a computed value goes through the slot, whatever its kind); a
// row marked `Propria` lies over a slot's field (5). `pos` and `campo` are the
// row's; codigo 0: none.
struct FalhaDePorta {
    int codigo = 0, pos = 0;
    NomeDoCampo campo{};
};
// The first faults of `rows` over `base` for a bank that overrides the slots
// `overridden`, in the order of the base rows; the rest are 0.
inline constexpr std::size_t kFalhasMostradas = 8;
template <class Base, class Rows>
constexpr std::array<FalhaDePorta, kFalhasMostradas> FalhasDePorta(const Base& base, const Rows& rows,
                                                                   std::uint32_t overridden) {
    std::array<FalhaDePorta, kFalhasMostradas> out{};
    std::size_t n = 0;
    const auto add = [&](int codigo, const auto& f) {
        if (n < out.size()) out[n++] = {codigo, f.pos, NomeDoCampo(f.name)};
    };
    for (const auto& b : base) {
        if (!b.ganchos) continue;
        for (const auto& f : rows) {
            if (!detail::Over(f, b)) continue;
            if (!f.propria) add(1, f);
            else if (overridden == kSemBanco) add(2, f);
            else if (b.ganchos & overridden) add(3, f);
            else if (f.pos == b.pos && f.size == b.size && detail::Computed(f)) add(4, f);
        }
    }
    for (const auto& f : rows) {
        bool overSlot = false;
        for (const auto& b : base) overSlot = overSlot || (b.ganchos && detail::Over(f, b));
        if (f.propria && !overSlot) add(5, f);
    }
    return out;
}
template <class Base, class Rows>
constexpr FalhaDePorta PortaDoCampo(const Base& base, const Rows& rows, std::uint32_t overridden) {
    return FalhasDePorta(base, rows, overridden)[0];
}

namespace detail {
// Instantiated only for a fault, so that the compiler names it:
// PortaDupla<codigo, posição, registro, campo>.
template <int Codigo, int Pos, NomeDoCampo Registro, NomeDoCampo Campo>
consteval void PortaDupla() {
    static_assert(Codigo == 0, "a field with two doors (layout::FalhasDePorta says which)");
}
} // namespace detail

// Refuses at compile time every fault `Falhas` holds, naming the record, the
// field and its position.
template <const auto& Falhas, NomeDoCampo Registro, std::size_t I>
consteval void RecusaPorta() {
    if constexpr (Falhas[I].codigo != 0)
        detail::PortaDupla<Falhas[I].codigo, Falhas[I].pos, Registro, Falhas[I].campo>();
}
template <const auto& Falhas, NomeDoCampo Registro>
consteval void RecusaPortas() {
    []<std::size_t... I>(std::index_sequence<I...>) {
        (RecusaPorta<Falhas, Registro, I>(), ...);
    }(std::make_index_sequence<kFalhasMostradas>());
}

// The rows of `base` with those of `rows` in place of every base row they
// overlap, in position order; `rows` must be in position order.
template <std::size_t N, class Base, class Rows>
constexpr auto Sobrepor(const Base& base, const Rows& rows) {
    using F = std::remove_cvref_t<decltype(*std::begin(base))>;
    const std::size_t nr = std::size(rows);
    for (std::size_t j = 1; j < nr; ++j)
        if (rows[j].pos < rows[j - 1].pos) throw std::logic_error("rows out of order");
    std::array<F, N> out{};
    std::size_t n = 0, j = 0;
    for (const F& b : base) {
        if (detail::Covered(b, rows)) continue;
        while (j < nr && rows[j].pos < b.pos) out[n++] = rows[j++];
        out[n++] = b;
    }
    while (j < nr) out[n++] = rows[j++];
    return out;
}

// The rows of `Base` with those of `Rows` in place of every base row they
// overlap: a record declares only the fields where it differs from the common
// one. A row over a base row that reads a slot does not compile here: a bank's
// remittance records are laid by its class (`Registros240`, banks/Fabrica.h),
// which knows the slots it overrides.
namespace detail {
template <auto& Base, auto& Rows>
inline constexpr auto kFalhasSemBanco = FalhasDePorta(Base, Rows, kSemBanco);
} // namespace detail
template <auto& Base, auto& Rows>
consteval auto Overlay() {
    RecusaPortas<detail::kFalhasSemBanco<Base, Rows>, "sobreposicao">();
    return Sobrepor<detail::OverlaySize(Base, Rows)>(Base, Rows);
}

// A return line that does not hold its record.
class MalformedLine : public std::runtime_error {
public:
    MalformedLine(int lineNumber, std::string_view why);
    // The same refusal naming the file it was met in.
    MalformedLine(const MalformedLine& line, std::string_view file);

private:
    MalformedLine(int lineNumber, std::string_view file, std::string_view why);
    int line_;
    std::string why_;
};

// A return file: at least a header and a trailer, and every line exactly as
// long as its record, in bytes; else MalformedLine with the first bad line.
void RequireRecords(std::span<const std::string_view> lines, int length);

namespace detail {
// True when no byte is above 0x7F: the text is the same in UTF-8 and in CP1252.
bool IsAsciiOnly(std::string_view s);
// The field's value appended to `out`, fitted to its size (see Kind); a text
// is converted to `bytes` first, so it fills its width in the file's bytes.
void AppendFit(std::string& out, std::string_view record, std::string_view field, Kind kind, int size,
               std::string_view value, TextBytes bytes = TextBytes::Utf8);
void AppendAmount(std::string& out, std::string_view record, std::string_view field, int size, int decimals, Money v);
void AppendDate(std::string& out, Kind kind, DateTime d);
std::string Fit(std::string_view record, std::string_view field, Kind kind, int size, std::string_view value);
std::string FormatAmount(std::string_view record, std::string_view field, int size, int decimals, Money v);
Money ParseAmount(std::string_view raw, int decimals, int lineNumber, std::string_view field, bool unreadableZero);
// The text of a field as the bank wrote it (CP1252), in UTF-8, control characters as blanks.
std::string TextOf(std::string_view raw);
// The field's bytes as the bank wrote them, control characters as blanks.
std::string BytesOf(std::string_view raw);
// A number, amount or date field holding NUL or another control byte: MalformedLine.
void RequireNoControl(std::string_view raw, int lineNumber, std::string_view field);
std::string LengthWhy(size_t bytes, int length);
DateTime ParseDate(Kind kind, std::string_view raw);
std::string UpperLetters(std::string_view s);
// A text as a file without accents writes it: "Código" -> "Codigo", dashes and
// quotes plain, other signs and control characters as blanks.
std::string TextoSemAcentos(std::string_view s);
// Upper-cases the letters a to z of `s` from `from` on, in place.
void UpperLettersFrom(std::string& s, size_t from);
std::string_view Cut(std::string_view line, int pos, int size);
// The same field as its text (see TextOf).
std::string CutText(std::string_view line, int pos, int size);
// A trimmed text of digits as a number, else the fallback.
int64_t NumberOr(std::string_view s, int64_t fallback);
std::string RowGap(std::string_view record, std::string_view field, int pos, int expected);
} // namespace detail

// Appends the record written from `source` to `out`: each field goes straight
// into the text, in the record's one pass.
template <class W, class R>
void AppendRecord(const Record<W, R>& rec, const W& source, std::string& out, TextBytes bytes = TextBytes::Utf8) {
    const size_t start = out.size();
    out.reserve(start + static_cast<size_t>(rec.length) + 2);
    int at = 1;
    for (const auto& f : rec.fields) {
        // rows must tile the record: a gap or an overlap is a fault of the layout itself
        if (f.pos != at) throw std::logic_error(detail::RowGap(rec.name, f.name, f.pos, at));
        at += f.size;
        switch (f.kind) {
        case Kind::Constant:
            detail::AppendFit(out, rec.name, f.name, Kind::Text, f.size, f.constant);
            break;
        case Kind::Blanks:
            out.append(static_cast<size_t>(f.size), ' ');
            break;
        case Kind::Zeros:
            out.append(static_cast<size_t>(f.size), '0');
            break;
        case Kind::Number:
        case Kind::NumberRight:
        case Kind::Exact:
        case Kind::Text:
        case Kind::Codes:
            if (f.text) detail::AppendFit(out, rec.name, f.name, f.kind, f.size, f.text(source), bytes);
            else detail::AppendFit(out, rec.name, f.name, f.kind, f.size, {});
            break;
        case Kind::Date6:
        case Kind::Date8:
            detail::AppendDate(out, f.kind, f.date ? f.date(source) : DateTime());
            break;
        case Kind::Amount:
            detail::AppendAmount(out, rec.name, f.name, f.size, f.decimals, f.amount ? f.amount(source) : Money());
            break;
        }
    }
    if (at != rec.length + 1) throw std::logic_error(detail::RowGap(rec.name, "fim", at, rec.length + 1));
    if (rec.upper) detail::UpperLettersFrom(out, start);
}

template <class W, class R>
std::string WriteRecord(const Record<W, R>& rec, const W& source) {
    std::string out;
    AppendRecord(rec, source, out);
    return out;
}

// The code of `size` bytes at `at` (from 0) of a field read as Codes, as its text.
std::string CodigoEm(std::string_view codigos, size_t at, size_t size = 2);

// Reads one line of the file as the bank wrote it (bytes, without the line
// break), cut at its byte positions; each text field is converted after the
// cut. A line not exactly as long as the record, a control byte in a number,
// amount or date, or an amount that is not digits raise MalformedLine.
template <class W, class R>
void ReadRecord(const Record<W, R>& rec, std::string_view line, int lineNumber, R& target) {
    if (static_cast<int>(line.size()) != rec.length) throw MalformedLine(lineNumber, detail::LengthWhy(line.size(), rec.length));
    for (const auto& f : rec.fields) {
        std::string_view raw = detail::Cut(line, f.pos, f.size);
        if (f.kind != Kind::Text && f.kind != Kind::Blanks && f.kind != Kind::Codes)
            detail::RequireNoControl(raw, lineNumber, f.name);
        if (f.readText) f.readText(target, f.kind == Kind::Codes ? detail::BytesOf(raw) : detail::TextOf(raw));
        if (f.readAmount)
            f.readAmount(target, detail::ParseAmount(raw, f.decimals, lineNumber, f.name, rec.unreadableZero));
        if (f.readDate) f.readDate(target, detail::ParseDate(f.kind, raw));
    }
}

} // namespace qk::boleto::layout
