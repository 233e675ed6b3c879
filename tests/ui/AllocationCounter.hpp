#pragma once
// Heap allocations made by this test binary so far (global operator new is replaced);
// -1 in sanitizer builds, which keep their own allocator.
namespace uitest {
long allocations();
}
