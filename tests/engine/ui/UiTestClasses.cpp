// Registers the test classes' functions for binding by name.
#include "UiTestFixture.h"

D2_REGISTER_FUNCTION(UUiEventRecorder, HandleClicked);
D2_REGISTER_FUNCTION(UUiEventRecorder, HandleValueChanged);
