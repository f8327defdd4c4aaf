/*
 * Times number formatting over one shared set of a thousand amounts, taken as plain doubles and as
 * Money. Each benchmark builds its values ahead of the timed loop, so the figure holds the
 * formatting alone. One iteration formats the whole set, which is why the items processed are the
 * iterations times the set's size: the rates then compare per number formatted.
 */
#include "platform/text/Format.h"
#include "platform/text/Money.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Amounts as a document's items carry them: cents, a few with more decimals.
std::vector<double> Amounts()
{
    std::vector<double> v;
    // The amounts run from 0 to about 176,190.35 at i = 999; from i = 6 on they pass 1,000, so the
    // thousands grouping has work to do.
    for (int i = 0; i < 1000; ++i)
        v.push_back(i * 1234.567 / 7.0 + (i % 3) * 0.005);
    return v;
}

void BM_FormatFloatMoneyMask(benchmark::State& state)
{
    const auto values = Amounts();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(qk::FormatFloat("0,.00", v));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFloatMoneyMask);

void BM_FormatFloatSections(benchmark::State& state)
{
    const auto values = Amounts();
    // Negated, so that the values after the first are below zero and take the mask's second
    // section, the one in parentheses.
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(qk::FormatFloat("#,##0.00;(#,##0.00);\"zero\"", -v));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFloatSections);

void BM_FormatFloatMoney(benchmark::State& state)
{
    std::vector<qk::Money> values;
    for (double v : Amounts())
        values.push_back(qk::Money::FromDouble(v));
    for (auto _ : state)
        for (qk::Money m : values)
            benchmark::DoNotOptimize(qk::FormatFloat("0,.00", m));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFloatMoney);

void BM_FormatDecimal(benchmark::State& state)
{
    const auto values = Amounts();
    const int decimals = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(qk::FormatDecimal(v, decimals));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
// The argument is the number of decimals asked for.
BENCHMARK(BM_FormatDecimal)->Arg(2)->Arg(10);

void BM_FormatDecimalMoney(benchmark::State& state)
{
    std::vector<qk::Money> values;
    for (double v : Amounts())
        values.push_back(qk::Money::FromDouble(v));
    for (auto _ : state)
        for (qk::Money m : values)
            benchmark::DoNotOptimize(qk::FormatDecimal(m, 2));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatDecimalMoney);

} // namespace
