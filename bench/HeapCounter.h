#pragma once

// Heap bytes in use and their peak, counted by replacing the global
// operator new and delete. Linked only into the program that measures a
// load's memory; in its own file so the compiler sees the replacements only
// as calls.
namespace HeapCounter {
long long inUse();
long long peak();
// Makes the peak the bytes in use now, and returns them.
long long restartPeak();
}
