#pragma once

// What a start does with the unsaved edits an earlier run kept of the same
// level: say that they are there, open them, or drop them.
enum class RecoveryChoice { Offer, Recover, Discard };
