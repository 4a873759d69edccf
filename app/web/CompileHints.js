// The first lines of rcfilter.js: V8 in current Chromium then compiles all of the script's
// functions while the script streams in, instead of each at its first call while the window is
// built; other browsers read a comment.
//# allFunctionsCalledOnLoad
