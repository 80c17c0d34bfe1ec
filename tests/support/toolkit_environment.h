/* In-process tests that build pages: the common controls and the toolkit's
 * classes for the whole run. Including this header registers it once. */
#ifndef MIRABEAM_TEST_TOOLKIT_ENVIRONMENT_H
#define MIRABEAM_TEST_TOOLKIT_ENVIRONMENT_H

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "ui/page.h"

class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        InitCommonControls();
        ASSERT_NE(0, RegisterToolkitClasses(GetModuleHandleA(0), 0));
    }
    void TearDown() override { ReleaseToolkitObjects(); }
};

inline testing::Environment *const toolkitEnvironment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

#endif
