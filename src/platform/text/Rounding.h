#pragma once

namespace qk {

// How a value is brought to fewer decimals.
//  HalfEven          ties go to the even digit
//  HalfAwayFromZero  ties go away from zero
//  Truncate          drops the digits (toward zero)
//  Abnt5891          the Brazilian rule (ABNT NBR 5891): the digit after the last kept one
//                    above 5 rounds up, below 5 truncates; exactly 5 rounds up when any
//                    non-zero digit follows it and to even otherwise. Negative values are
//                    rounded by their absolute value.
enum class RoundMode { HalfEven, HalfAwayFromZero, Truncate, Abnt5891 };

} // namespace qk
