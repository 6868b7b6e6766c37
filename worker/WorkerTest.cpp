// The CPU opponent's worker module; its entry is added with the worker thread.
