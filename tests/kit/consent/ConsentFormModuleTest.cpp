/*
 * Runs the consent flow against a fake consent form service and checks what it leaves in the kit's
 * consent status, the stored settings and the log. Each test first shapes the fake, the settings
 * or the stored keys, then calls StartForm, because the flow reads them while it runs. After that
 * the results are read from the completion counter, BLUserConsent and the calls the fake recorded.
 * A table covers the service's answers, and the other tests cover the accepted form, an error over
 * a stored answer, and a run without the fake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/consent/BLCMPReader.h"
#include "tests/kit/consent/ConsentFixture.h"

namespace Brightloop::test {
namespace {

using Status = vb::hosted::ConsentFormSdk::ConsentStatus;
using Answer = vb::hosted::FakeConsentFormSdk::FormAnswer;

class ConsentFormModuleTest : public ConsentFixture {
protected:
    void StartForm() {
        Build();
        Remote("GdprType", 2);
        Start(120);
    }
};

TEST_F(ConsentFormModuleTest, TheServiceAnswerDecidesTheStatusAndTheFlowAlwaysCompletes) {
    // One row pairs what the service reports with what the flow must leave behind. For Obtained no
    // form is shown, so the answer comes from the purposes string alone: eleven ones are accepted,
    // while nine ones, a leading 0 or a letter among the digits refuse targeting but keep the age
    // flag.
    struct Case {
        const char* name;
        Status status;
        bool formAvailable;
        Answer answer;
        const char* purposes;  // left by an earlier form, for an Obtained status
        bool updateError;
        bool targeted, age;
        bool umpSucceeded;
    };
    const std::vector<Case> cases{
        {"not required", Status::NotRequired, false, Answer::Accept, "", false, true, true, true},
        {"obtained, all ten purposes", Status::Obtained, false, Answer::Accept, "11111111111", false, true, true, true},
        {"obtained, the first purpose refused", Status::Obtained, false, Answer::Accept, "0111111111", false, false, true, true},
        {"obtained, nine purposes only", Status::Obtained, false, Answer::Accept, "111111111", false, false, true, true},
        {"obtained, not digits", Status::Obtained, false, Answer::Accept, "11111a11111", false, false, true, true},
        {"required: the form, accepted", Status::Required, true, Answer::Accept, "", false, true, true, true},
        {"required: the form, refused", Status::Required, true, Answer::Refuse, "", false, false, true, true},
        {"the update fails", Status::NotRequired, false, Answer::Accept, "", true, false, false, false},
        {"an unknown status", Status::Unknown, false, Answer::Accept, "", false, false, false, false},
        {"required without a form", Status::Required, false, Answer::Accept, "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once before the body. Tearing down first and setting
        // up again gives each row a fresh fixture and keeps the calls paired, with the last SetUp
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        form.updateStatus = c.status;
        form.formAvailable = c.formAvailable;
        form.formAnswer = c.answer;
        if (c.updateError) form.updateError = vb::hosted::ConsentFormSdk::FormError{2, "unreachable"};
        if (*c.purposes) vb::StoredSettings::SetString("IABTCF_PurposeConsents", c.purposes);
        bool succeeded = false;
        StartForm();
        // ASSERT leaves the whole test, so a row that does not complete also stops the rows after
        // it, while the EXPECT checks below let the table go on.
        ASSERT_EQ(completions, 1);
        succeeded = ump->IsInitialized();
        EXPECT_EQ(succeeded, c.umpSucceeded);
        EXPECT_EQ(BLUserConsent::GdprStatus().TargetedAdvertisingAccepted, c.targeted);
        EXPECT_EQ(BLUserConsent::GdprStatus().IsAboveAgeLimit, c.age);
        // The stored consent is 1 only when both flags hold. A refused form gives age true and
        // targeting false, which is stored as 0.
        EXPECT_TRUE(Stored("hasGdprConsent", c.targeted && c.age ? 1 : 0));
        EXPECT_EQ(form.formsShown(), c.formAvailable ? 1 : 0);
        EXPECT_EQ(form.CountCalls("InitializeAds"), 1) << "the advertising SDK starts first";
    }
}

TEST_F(ConsentFormModuleTest, AnAcceptedFormLeavesItsConsentStringAsTheKitsAndTheKitPopupStandsAside) {
    form.updateStatus = Status::Required;
    form.formAvailable = true;
    umpSettings->TestMode = true;
    umpSettings->TestDeviceID = "TEST-DEVICE-1";
    // The capture has to exist before StartForm, since the messages checked below are logged
    // during the start.
    vb::LogCapture log;
    StartForm();
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(BLUserConsent::ConsentString(), "CPfakeAcceptedTCString");
    EXPECT_TRUE(BLUserConsent::IsIABCompliant());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(log.Contains("GDPPR config is set to 2 = No CustomGDPR", vb::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[BLCMPReader] IABTCF_PurposeConsents: 11111111111"));
    EXPECT_EQ(form.CountCalls("SetTestDeviceIds TEST-DEVICE-1"), 1);
    EXPECT_EQ(form.CountCalls("RequestConsentInfoUpdate false TEST-DEVICE-1"), 1);
}

TEST_F(ConsentFormModuleTest, AnErrorKeepsAStoredAnswer) {
    // Both keys are stored before the start, as an earlier accepted run would leave them. The same
    // error with nothing stored ends as a refusal in the table above, so this test pins that a
    // failure does not overwrite an answer.
    vb::StoredSettings::SetInt("isGdrpAnswered", 1);
    vb::StoredSettings::SetInt("hasGdprConsent", 1);
    form.updateError = vb::hosted::ConsentFormSdk::FormError{2, "unreachable"};
    vb::LogCapture log;
    StartForm();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(BLUserConsent::HasFullConsent()) << "the stored acceptance, not a refusal";
    EXPECT_TRUE(log.Contains("Error 2 : unreachable"));
}

TEST_F(ConsentFormModuleTest, TheShippedServiceFailsAsUnreachableAndTheFlowCompletesRefused) {
    // This replaces the instance before the flow starts, so the fake's settings play no part. The
    // flow must still complete once and store a refusal.
    vb::hosted::ConsentFormSdk::SetInstance(nullptr);
    StartForm();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(BLUserConsent::HasFullConsent());
    EXPECT_TRUE(Stored("hasGdprConsent", 0));
}

}  // namespace
}  // namespace Brightloop::test
