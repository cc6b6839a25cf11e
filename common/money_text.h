#pragma once
// Amounts of money as text: every amount on screen goes through MoneyText.
#include <string>

#include "common/real48.h"

namespace kestrine {

// The amount to the nearest hundredth with two decimals and a leading minus when negative,
// no padding and no commas (the form of a hand's result line). A tie between two
// hundredths goes away from zero.
std::string TwoDecimalText(Real48 amount);

// The amount with two decimals, right-aligned in the width (longer text is not cut). A
// positive amount gets a comma before its last three whole digits from 1,000 on and a second
// one before the next three from 1,000,000 on, each taking the place of a leading blank when
// there is one; a billion or more keeps its further digits together. Negative amounts get
// no commas.
std::string MoneyText(Real48 amount, int width);

// A whole amount (the maximum bet) with no decimals and no commas, at least two wide.
std::string MaxBetText(Real48 maxBet);

}  // namespace kestrine
