#pragma once
// The temporary wrappers that FromHandle makes for device contexts and GDI
// objects are kept until freed here, at a time when none is in use.

void DeleteTemporaryWrappers();
