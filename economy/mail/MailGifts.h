#pragma once
#include <functional>

#include "foundation/errors/PellowError.h"
#include "foundation/titledata/PTDMailMessage.h"

namespace Pellow {

// Claims the gifts of a mail message through the backend, which records the claim and answers with
// every mail id the player has claimed. The claim credits nothing itself: the viewer credits the gifts.
class MailGifts {
public:
    // Returns at once; exactly one callback runs when the backend answers. On success the player's
    // claimed mail ids are those of the reply, saved.
    void ClaimGiftsRemote(const PTDMailMessage& message, std::function<void()> onSuccess,
                          std::function<void(const PellowError&)> onFailure);
};

}  // namespace Pellow
