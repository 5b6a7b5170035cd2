# A small tree with one of each layering fault, for the check's own test.
set(D2_LAYERS core io ui)
set(D2_DEPS_core ui)
set(D2_DEPS_ui io)
