#!/usr/bin/env python3
"""An item's total and taxes recomputed apart from the program, in exact decimals.

Reads a JSON list of cases on stdin (the note, the recipient, the item and the
destination-state rates) and writes the expected item columns as a JSON list.
Amounts are four-decimal values (a product or quotient rounds to the nearest
ten-thousandth, ties to even); "cents" is the ABNT NBR 5891 rule, written out
here by hand.
"""
import json
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_DOWN

FOUR = Decimal("0.0001")
ZERO = Decimal(0)
HUNDRED = Decimal(100)


def d(x):
    return Decimal(repr(x)) if isinstance(x, float) else Decimal(x)


def currency(x):
    return x.quantize(FOUR, rounding=ROUND_HALF_EVEN)


def cents(x):
    """NBR 5891 to two decimals: the value at nine decimals; the third and
    fourth decimals as a two-digit number decide: above 50 up, below 50
    down; exactly 50 up when the second decimal is odd or something
    follows, down otherwise. Negative values by their absolute value."""
    if x < 0:
        return -cents(-x)
    v = x.quantize(Decimal("0.000000001"), rounding=ROUND_DOWN)
    kept = v.quantize(Decimal("0.01"), rounding=ROUND_DOWN)
    rest = (v - kept) * 10000  # third and fourth decimals, with what follows
    deciding = int(rest)
    if deciding > 50:
        return kept + Decimal("0.01")
    if deciding < 50:
        return kept
    second_odd = int(kept * 100) % 2 == 1
    beyond = (v * 1000) - int(v * 1000) > Decimal("0.00001") and rest != 50
    return kept + Decimal("0.01") if second_odd or beyond else kept


def rate(p):
    return currency(p / HUNDRED)


SOUTH_SOUTHEAST = {"RS", "SC", "PR", "SP", "MG", "RJ"}
NORTH_NORTHEAST_MIDWEST_ES = {"AC", "AM", "RR", "RO", "PA", "AP", "TO", "BA", "SE", "AL", "PE", "PB", "RN",
                              "CE", "PI", "MA", "MS", "MT", "GO", "DF", "ES"}


def compute(c, dest_rates):
    i = c["item"]
    out = {}
    q, price = float(i["quantity"]), float(i["price"])
    total = cents(currency(d(q * price)))
    out["VALOR_COM_TOTAL"] = total

    crt, cst, csosn = c["crt"], i["cst"], i.get("csosn", "")
    icms_rate, reduction = d(i.get("icms_rate", 0)), d(i.get("reduction", 0))
    fcp_rate = d(i.get("fcp_rate", 0))
    if (crt == "1" and csosn != "900") or (crt != "1" and cst == "60"):
        icms_rate = reduction = fcp_rate = ZERO

    base = value = ZERO
    if icms_rate > 0:
        base = total
        if i.get("discount_off_base") and d(i.get("discount", 0)) > 0:
            base -= d(i["discount"])
        for flag, column in (("freight_in_base", "freight"), ("insurance_in_base", "insurance"),
                             ("others_in_base", "others")):
            if i.get(flag) and d(i.get(column, 0)) > 0:
                base += d(i[column])
        if reduction > 0:
            base = currency(base * (HUNDRED - reduction) / HUNDRED)
        base = cents(base)
        value = cents(base * rate(icms_rate))
    out["ICMS_VALOR_BASE"], out["ICMS_VALOR"] = base, value

    deferral = d(i.get("deferral", 0))
    if (c["cfop1"] in ("5102", "5405") and c["uf"] == "RS" and crt != "1" and c["destination"] == "1"
            and c["final_consumer"] == "0" and cst == "00" and deferral > 0 and c.get("recipient_ie", "")):
        cst = "51"
    out["ICMS_TRIBUTACAO"] = cst
    if cst == "51" and deferral > 0 and value > 0:
        part = cents(value * rate(deferral))
        out["ICMS_VALOR_DIFERIDO"], out["ICMS_VALOR_DIFOPER"] = part, value
        out["ICMS_VALOR"] = value - part

    if cst == "60":
        er = d(i.get("efet_reduction", 0))
        eb = cents(currency(total * (HUNDRED - er) / HUNDRED) if er > 0 else total)
        out["ICMSEFET_VALOR_BASE"] = eb
        out["ICMSEFET_VALOR"] = cents(eb * rate(d(i.get("efet_rate", 0))))

    out["FCP_VALOR"] = cents(total * rate(fcp_rate)) if fcp_rate > 0 else ZERO

    out["ICMSUFDEST_ALIQUOTA_INTER"] = out["ICMSUFDEST_VALOR"] = out["FCPUFDEST_VALOR"] = ZERO
    if c["destination"] == "2" and base > 0 and c["recipient_uf"] in dest_rates:
        dest, fund = (d(x) for x in dest_rates[c["recipient_uf"]])
        if dest > 0:
            if i["origin"] in ("1", "2", "3", "8"):
                inter = Decimal(4)
            elif c["uf"] in SOUTH_SOUTHEAST and c["recipient_uf"] in NORTH_NORTHEAST_MIDWEST_ES:
                inter = Decimal(7)
            else:
                inter = Decimal(12)
            out["ICMSUFDEST_ALIQUOTA_INTER"] = inter
            out["ICMSUFDEST_VALOR"] = max(ZERO, cents(currency(base * (dest - inter) / HUNDRED)))
        if fund > 0:
            out["FCPUFDEST_VALOR"] = cents(base * rate(fund))

    for tax in ("PIS", "COFINS"):
        r = d(i.get(tax.lower() + "_rate", 0))
        unit = d(i.get(tax.lower() + "_unit_base", 0))
        if r > 0:
            b = cents(currency(d(float(unit) * q))) if unit > 0 else total
            out[tax + "_VALOR_BASE"], out[tax + "_VALOR"] = b, cents(b * rate(r))

    out["TRIBUTOS_VALOR"] = ZERO
    rates = [d(i.get(k, 0)) for k in ("federal", "state", "local")]
    if c.get("burden") and c["es"] == "S" and any(x > 0 for x in rates):
        burden = currency(total * rates[0] / HUNDRED)
        for x in rates[1:]:
            if x > 0:
                burden += currency(total * x / HUNDRED)
        out["TRIBUTOS_VALOR"] = cents(burden)
    return {k: (v if isinstance(v, str) else format(v, "f")) for k, v in out.items()}


def self_check():
    # the rounding rule on the figures everyone knows
    for value, expected in (("0.125", "0.12"), ("0.135", "0.14"), ("0.9999", "1.00"), ("59.994", "59.99"),
                            ("0.099", "0.10"), ("0.1251", "0.13"), ("-0.125", "-0.12")):
        got = cents(Decimal(value))
        assert got == Decimal(expected), (value, got)


if __name__ == "__main__":
    self_check()
    request = json.load(sys.stdin)
    rates = request["destination_rates"]
    json.dump([compute(c, rates) for c in request["cases"]], sys.stdout)
