// The identifiers kept for saving, reset to the standard ones at the start of
// every data set input.
#include "dataset/data_input.h"

#include "dataset/data_set_cards.h"

namespace flumex {

void KeptIdentifiers::Reset() {
  constexpr Card kCards[] = {Card::kC1, Card::kC2, Card::kC3, Card::kC4, Card::kC5};
  for (std::size_t k = 0; k < card.size(); ++k) card[k] = StandardIdentifier(kCards[k]);
  for (std::size_t k = 0; k < section.size(); ++k) {
    section[k] = StandardIdentifier(Card::kSection, static_cast<int>(k) + 1);
  }
  for (std::size_t k = 0; k < level.size(); ++k) {
    level[k] = StandardIdentifier(Card::kLevel, 0, static_cast<int>(k) + 1);
  }
}

}  // namespace flumex
