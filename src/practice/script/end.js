  // (The end of the function begin.js opens.)
})
