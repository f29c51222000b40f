#pragma once
#include <functional>

#include "foundation/errors/PellowError.h"
#include "foundation/titledata/PTDMailMessage.h"

namespace Pellow {

// Claims the gifts of a mail message through the backend, which records the claim and answers with
// every mail id the player has claimed. The message's currency gifts are paid here, once, in the same
// transaction as the claimed list: only when the reply lists the message and the stored list did not
// have it yet. The viewer then only plays what was paid.
class MailGifts {
public:
    // Returns at once; exactly one callback runs when the backend answers, bound to the message the
    // claim was sent for (whatever the screen shows by then). onSuccess(paid): paid is false when
    // the message had been claimed (and paid) before. A reply that does not list the message fails.
    void ClaimGiftsRemote(const PTDMailMessage& message, std::function<void(bool paid)> onSuccess,
                          std::function<void(const PellowError&)> onFailure);
};

}  // namespace Pellow
