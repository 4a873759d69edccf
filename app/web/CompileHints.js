// rcfilter.js's first lines: V8 compiles all of the script's functions as it streams in.
//# allFunctionsCalledOnLoad
